#pragma once
// Slots run their bodies through RunGuarded, so that no exception leaves a Qt slot: an unexpected
// failure is shown as a message and the handler ends.

#include <exception>

#include "platform/Dialogs.h"

template <typename F>
void RunGuarded(bool GermanLang, F&& Body) {
    try {
        Body();
    } catch (const std::exception& e) {
        Dialogs().ShowMessage((GermanLang ? QStringLiteral("Unerwarteter Fehler: ") : QStringLiteral("Unexpected error: ")) +
                                  QString::fromLocal8Bit(e.what()),
                              TMsgDlgType::Error);
    } catch (...) {
        Dialogs().ShowMessage(GermanLang ? QStringLiteral("Unerwarteter Fehler.") : QStringLiteral("Unexpected error."),
                              TMsgDlgType::Error);
    }
}
