/*
 * Records every message, question and file request, and answers questions and file dialogs from
 * queues that the test fills in order.
 */
#include "support/FakeDialogs.h"

#include <gtest/gtest.h>

FakeDialogs::FakeDialogs() { FPrevious = SetDialogs(this); }

FakeDialogs::~FakeDialogs() { SetDialogs(FPrevious); }

void FakeDialogs::ShowMessage(const QString& Text, TMsgDlgType) { Messages.append(Text); }

bool FakeDialogs::AskYesNo(const QString& Text) {
    Questions.append(Text);
    // With nothing queued, the test fails but goes on, and the question counts as answered no.
    if (FAnswers.empty()) {
        ADD_FAILURE() << "unexpected question: " << Text.toStdString();
        return false;
    }
    const bool a = FAnswers.front();
    FAnswers.pop_front();
    return a;
}

QString FakeDialogs::NextFile(const QString& What) {
    // All three file dialogs share this; a missing answer fails the test and returns an empty
    // path, as a cancel does.
    if (FFiles.empty()) {
        ADD_FAILURE() << "unexpected file dialog: " << What.toStdString();
        return {};
    }
    QString f = FFiles.front();
    FFiles.pop_front();
    return f;
}

QString FakeDialogs::OpenFileName(const TFileDialogRequest& Request) {
    FileRequests.append(Request);
    return NextFile(Request.Title);
}

QString FakeDialogs::SaveFileName(const TFileDialogRequest& Request) {
    FileRequests.append(Request);
    return NextFile(Request.Title);
}

QString FakeDialogs::SelectFolder(const QString& Title, const QString& InitialDir) {
    TFileDialogRequest r;
    r.Title = Title;
    r.InitialDir = InitialDir;
    FileRequests.append(r);
    return NextFile(Title);
}
