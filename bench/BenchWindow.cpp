/*
 * Implements TBenchWindow. The constructor installs a desktop service that reports the given
 * folder as the documents folder and fixed values for the rest, and a dialog service that declines
 * every request and counts messages. It then creates the forms and the player's timer. The
 * destructor destroys the forms before restoring the services that were installed before.
 */
#include "BenchWindow.h"

#include <QCoreApplication>
#include <QRectF>
#include <cstdio>

#include "app/AudioPlayer.h"
#include "app/Forms.h"
#include "platform/DesktopServices.h"
#include "platform/Dialogs.h"

class TBenchWindow::TDesktop final : public IDesktopServices {
public:
    explicit TDesktop(QString Folder) : FFolder(std::move(Folder)) {}
    bool OpenDocument(const QString&) override { return false; }
    QString DocumentsFolder() override { return FFolder; }
    QString PreferredLanguage() override { return QStringLiteral("en"); }
    QString ExecutableFolder() override { return QCoreApplication::applicationDirPath(); }
    QString ApplicationVersion() override { return QStringLiteral("bench"); }
    // A fixed 1920x1080 desktop makes the window layout the same on every machine.
    QRectF DesktopRect() override { return QRectF(0, 0, 1920, 1080); }
    QStringList CommandLineArguments() override { return {}; }

private:
    QString FFolder;
};

class TBenchWindow::TDialogs final : public IDialogs {
public:
    void ShowMessage(const QString& Text, TMsgDlgType) override {
        ++Messages;
        std::fprintf(stderr, "message: %s\n", qPrintable(Text));
    }
    bool AskYesNo(const QString&) override { return false; }
    QString OpenFileName(const TFileDialogRequest&) override { return {}; }
    QString SaveFileName(const TFileDialogRequest&) override { return {}; }
    QString SelectFolder(const QString&, const QString&) override { return {}; }
    int Messages = 0;
};

// Members are initialised in declaration order, so both services exist before SetDesktopServices
// and SetDialogs install them and return the previous ones.
TBenchWindow::TBenchWindow(const QString& Folder)
    : FDesktop(new TDesktop(Folder)),
      FDialogs(new TDialogs),
      FPreviousDesktop(SetDesktopServices(FDesktop.get())),
      FPreviousDialogs(SetDialogs(FDialogs.get())) {
    CreateApplicationForms();
    AudioPlayer->SetupTimerTimer();
}

// The forms are destroyed while the benchmark's services are still installed; the unique_ptrs free
// those services only after the body, once the previous ones are back.
TBenchWindow::~TBenchWindow() {
    DestroyApplicationForms();
    SetDesktopServices(FPreviousDesktop);
    SetDialogs(FPreviousDialogs);
}

int TBenchWindow::Messages() const { return FDialogs->Messages; }
void TBenchWindow::SetMessages(int Count) { FDialogs->Messages = Count; }
