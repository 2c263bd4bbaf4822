#pragma once
// The one seam through which the program asks the user anything: modal messages, Yes/No questions
// and the file dialogs. The GUI installs the Qt implementation; tests install a scripted fake, so
// nothing blocks waiting for a person.

#include <QString>
#include <QStringList>

enum class TMsgDlgType { Information, Warning, Error, Confirmation };

struct TFileDialogRequest {
    QString Title;
    QString InitialDir;
    QString FileName;       // proposed name (save) or preselected file (open)
    QStringList Filters;    // "JKT files (*.jkt)", ...
    QString DefaultExt;     // without the dot; appended when the user types a name without one
};

class IDialogs {
public:
    virtual ~IDialogs() = default;
    // The language of the buttons the dialogs show themselves (Yes/No, OK).
    virtual void SetGermanButtons(bool /*German*/) {}
    // A modal message with an OK button.
    virtual void ShowMessage(const QString& Text, TMsgDlgType Kind = TMsgDlgType::Information) = 0;
    // A modal Yes/No question, Yes being the default button. True only for Yes.
    virtual bool AskYesNo(const QString& Text) = 0;
    // The chosen path, or an empty text when the user cancelled.
    virtual QString OpenFileName(const TFileDialogRequest& Request) = 0;
    virtual QString SaveFileName(const TFileDialogRequest& Request) = 0;
    virtual QString SelectFolder(const QString& Title, const QString& InitialDir) = 0;
};

// The dialogs in use. Never null once the application (or a test) has installed one.
IDialogs& Dialogs();
// Installs d (not owned) and returns the previous one.
IDialogs* SetDialogs(IDialogs* d);
