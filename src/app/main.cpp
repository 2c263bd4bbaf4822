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
    // The program's styles are palettes and style sheets; Fusion draws every control from them,
    // where a desktop's own style might keep its colours.
    QApplication::setStyle(QStringLiteral("Fusion"));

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
