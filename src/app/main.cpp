#include <QApplication>

#include "app/Forms.h"
#include "app/MainForm.h"
#include "platform/qt/QtDesktopServices.h"
#include "platform/qt/QtDialogs.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Cantiro Maker 2"));
    QApplication::setApplicationDisplayName(QStringLiteral("Cantiro Maker 2"));
    QApplication::setApplicationVersion(QStringLiteral(CANTIRO_VERSION));

    QtDialogs dialogs;
    QtDesktopServices desktop;
    SetDialogs(&dialogs);
    SetDesktopServices(&desktop);

    CreateApplicationForms();
    MainForm->show();
    const int rc = QApplication::exec();
    DestroyApplicationForms();
    return rc;
}
