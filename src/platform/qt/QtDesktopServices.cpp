/*
 * Provides desktop facts and actions through Qt: opening a file with its system handler, the
 * documents and executable folders, the preferred UI language, the application version, the area
 * covered by all screens, and the command-line arguments.
 */
#include "platform/qt/QtDesktopServices.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

bool QtDesktopServices::OpenDocument(const QString& Path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Path));
}

QString QtDesktopServices::DocumentsFolder() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to "Documents" in the home folder. Trailing slashes are stripped, but a lone "/"
    // is kept.
    if (dir.isEmpty()) dir = QDir::homePath() + QStringLiteral("/Documents");
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/'))) dir.chop(1);
    return dir;
}

QString QtDesktopServices::PreferredLanguage() {
    const QStringList langs = QLocale::system().uiLanguages();
    // The first UI language is the user's most preferred one; the locale's name is used when the
    // list is empty.
    return langs.isEmpty() ? QLocale::system().name() : langs.first();
}

QString QtDesktopServices::ExecutableFolder() { return QCoreApplication::applicationDirPath(); }

QString QtDesktopServices::ApplicationVersion() { return QCoreApplication::applicationVersion(); }

QRectF QtDesktopServices::DesktopRect() {
    QRect all;
    // The union of all screen geometries; an empty rectangle when there are no screens.
    for (QScreen* s : QGuiApplication::screens()) all = all.united(s->geometry());
    return QRectF(all);
}

QStringList QtDesktopServices::CommandLineArguments() {
    QStringList args = QCoreApplication::arguments();
    // Drops the program path, leaving only the user's arguments.
    if (!args.isEmpty()) args.removeFirst();
    return args;
}
