#pragma once
// Scripted answers for the dialogs seam. A test queues the answers it expects to be asked for;
// a question or file dialog without a queued answer fails the test instead of blocking.

#include <QStringList>
#include <deque>

#include "platform/Dialogs.h"

class FakeDialogs final : public IDialogs {
public:
    FakeDialogs();   // installs itself
    ~FakeDialogs() override;  // puts back what was installed before

    // Queued answers, taken in order.
    void AnswerYes() { FAnswers.push_back(true); }
    void AnswerNo() { FAnswers.push_back(false); }
    void AnswerFile(const QString& Path) { FFiles.push_back(Path); }  // empty = cancelled

    // What the program said and asked, in order.
    QStringList Messages;
    QStringList Questions;
    QList<TFileDialogRequest> FileRequests;
    bool GermanButtons = false;

    // True when every queued answer was used.
    bool AllAnswersUsed() const { return FAnswers.empty() && FFiles.empty(); }

    void SetGermanButtons(bool German) override { GermanButtons = German; }
    void ShowMessage(const QString& Text, TMsgDlgType Kind) override;
    bool AskYesNo(const QString& Text) override;
    QString OpenFileName(const TFileDialogRequest& Request) override;
    QString SaveFileName(const TFileDialogRequest& Request) override;
    QString SelectFolder(const QString& Title, const QString& InitialDir) override;

private:
    QString NextFile(const QString& What);
    std::deque<bool> FAnswers;
    std::deque<QString> FFiles;
    IDialogs* FPrevious = nullptr;
};
