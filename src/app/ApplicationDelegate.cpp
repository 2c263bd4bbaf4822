#include "app/ApplicationDelegate.h"

#include <QApplication>
#include <QFileOpenEvent>
#include <QPointer>
#include <QThread>
#include <exception>

#include "platform/Dialogs.h"

namespace {
constexpr int kTerminateNow = 1;
QPointer<TNSApplicationDelegate2> InstalledDelegate;

// The application's standard report of an unexpected failure.
void ReportFailure(const QString& What) {
    Dialogs().ShowMessage(QStringLiteral("Unexpected error: ") + What, TMsgDlgType::Error);
}
// Ends the running event loop; without one (before it runs) there is nothing to leave, and exit()
// would make the next event loop end at once.
void LeaveEventLoop() {
    if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
}
}  // namespace

TNSApplicationDelegate2::TNSApplicationDelegate2(TOpenFileEvent AOnOpenFile, QObject* Parent)
    : QObject(Parent), TerminateApplication(LeaveEventLoop), FOnOpenFile(std::move(AOnOpenFile)) {
    setObjectName(QStringLiteral("NSApplicationDelegate2"));
}

bool TNSApplicationDelegate2::applicationOpenFile(const QString& FileName) {
    if (!FOnOpenFile) return false;
    try {
        FOnOpenFile(FileName);
        return true;
    } catch (const std::exception& e) {
        ReportFailure(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ReportFailure(QStringLiteral("unknown exception"));
    }
    return false;
}

int TNSApplicationDelegate2::applicationShouldTerminate() { return kTerminateNow; }

void TNSApplicationDelegate2::applicationWillTerminate() {
    if (TerminateApplication) TerminateApplication();
}

bool TNSApplicationDelegate2::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched != QCoreApplication::instance()) return false;
    switch (Event->type()) {
    case QEvent::FileOpen: {
        auto* open = static_cast<QFileOpenEvent*>(Event);
        // Only a local file is opened; a URL of another kind is declined.
        const QString file = open->file();
        Event->setAccepted(!file.isEmpty() && applicationOpenFile(file));
        return true;
    }
    case QEvent::Quit:
        // Taken here, before the application would close its windows one by one.
        if (applicationShouldTerminate() == kTerminateNow) applicationWillTerminate();
        return true;
    default: return false;
    }
}

void InstallAppDelegate(TOpenFileEvent AOnOpenFile) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    delete InstalledDelegate.data();
    InstalledDelegate = new TNSApplicationDelegate2(std::move(AOnOpenFile), app);
    app->installEventFilter(InstalledDelegate);
}

TNSApplicationDelegate2* InstalledAppDelegate() { return InstalledDelegate.data(); }
