#pragma once
// What the program needs of the desktop it runs on. The GUI installs the Qt implementation; tests
// install a fake with fixed answers (documents folder, language, desktop size, command line).

#include <QRectF>
#include <QString>
#include <QStringList>

class IDesktopServices {
public:
    virtual ~IDesktopServices() = default;
    // Opens a document with its default application; false when that could not be started.
    virtual bool OpenDocument(const QString& Path) = 0;
    // The user's documents folder, without a trailing "/".
    virtual QString DocumentsFolder() = 0;
    // The first entry of the user's preferred languages, such as "de-DE" or "en-US".
    virtual QString PreferredLanguage() = 0;
    // The folder of the executable, without a trailing "/".
    virtual QString ExecutableFolder() = 0;
    // The program's version text.
    virtual QString ApplicationVersion() = 0;
    // The rectangle that spans all screens.
    virtual QRectF DesktopRect() = 0;
    // The command-line arguments after the program's own name.
    virtual QStringList CommandLineArguments() = 0;
};

IDesktopServices& DesktopServices();
IDesktopServices* SetDesktopServices(IDesktopServices* d);
