#pragma once
// The application's answers to the desktop: a file the desktop asks the program to open (Finder's
// "Open with", a file dropped on the Dock icon: QFileOpenEvent) and the desktop's quit request (the
// application menu's Quit, logging out: the application's Quit event).
//
// A quit request is granted at once: the main window's closing question and its closing handler
// do not run, so nothing is asked and no window positions are written; the event loop ends and
// the forms are destroyed with the application.

#include <QObject>
#include <QString>
#include <functional>

using TOpenFileEvent = std::function<void(const QString& FileName)>;

class TNSApplicationDelegate2 : public QObject {
    Q_OBJECT
public:
    explicit TNSApplicationDelegate2(TOpenFileEvent AOnOpenFile, QObject* Parent = nullptr);

    // The desktop asks to open FileName. True when the open-file procedure took it; false when
    // there is none or it failed (the failure is shown as an unexpected error).
    bool applicationOpenFile(const QString& FileName);
    // The desktop asks whether the application may quit: always now (1, terminate now).
    int applicationShouldTerminate();
    // The application is about to end: the event loop is left.
    void applicationWillTerminate();

    // How the event loop is left (tests replace it; the program leaves QApplication::exec).
    std::function<void()> TerminateApplication;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TOpenFileEvent FOnOpenFile;
};

// Makes a new delegate with AOnOpenFile the application's delegate, in place of any earlier one.
// The delegate lives until the application object is destroyed.
void InstallAppDelegate(TOpenFileEvent AOnOpenFile);
// The installed delegate, or null.
TNSApplicationDelegate2* InstalledAppDelegate();
