#pragma once
#include "platform/Dialogs.h"

// Modal Qt message boxes and file dialogs, parented to the active window.
class QtDialogs final : public IDialogs {
public:
    void SetGermanButtons(bool German) override { FGerman = German; }
    void ShowMessage(const QString& Text, TMsgDlgType Kind) override;
    bool AskYesNo(const QString& Text) override;
    QString OpenFileName(const TFileDialogRequest& Request) override;
    QString SaveFileName(const TFileDialogRequest& Request) override;
    QString SelectFolder(const QString& Title, const QString& InitialDir) override;

private:
    bool FGerman = false;
};
