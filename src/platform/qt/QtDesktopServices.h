/*
 * Declares the Qt implementation of IDesktopServices; each method overrides one of the interface's
 * calls.
 */
#pragma once
#include "platform/DesktopServices.h"

class QtDesktopServices final : public IDesktopServices {
public:
    bool OpenDocument(const QString& Path) override;
    QString DocumentsFolder() override;
    QString PreferredLanguage() override;
    QString ExecutableFolder() override;
    QString ApplicationVersion() override;
    QRectF DesktopRect() override;
    QStringList CommandLineArguments() override;
};
