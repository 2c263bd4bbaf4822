/*
 * Installs itself as the desktop services while alive and restores the previous ones; ExeFolder
 * stays empty without an application.
 */
#include "support/FakeDesktopServices.h"

#include <QCoreApplication>

FakeDesktopServices::FakeDesktopServices() {
    ExeFolder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    FPrevious = SetDesktopServices(this);
}

FakeDesktopServices::~FakeDesktopServices() { SetDesktopServices(FPrevious); }
