/*
 * Keeps the installed dialogs and desktop services in global pointers it does not own; the
 * accessors abort with a stderr message when none is installed, and the setters return the
 * previous one for restoring.
 */
#include <cstdio>
#include <cstdlib>

#include "platform/DesktopServices.h"
#include "platform/Dialogs.h"

namespace {
IDialogs* gDialogs = nullptr;
IDesktopServices* gDesktop = nullptr;

[[noreturn]] void Missing(const char* what) {
    std::fprintf(stderr, "internal error: no %s installed\n", what);
    std::abort();
}
}  // namespace

IDialogs& Dialogs() {
    if (!gDialogs) Missing("dialogs");
    return *gDialogs;
}

IDialogs* SetDialogs(IDialogs* d) {
    IDialogs* old = gDialogs;
    gDialogs = d;
    return old;
}

IDesktopServices& DesktopServices() {
    if (!gDesktop) Missing("desktop services");
    return *gDesktop;
}

IDesktopServices* SetDesktopServices(IDesktopServices* d) {
    IDesktopServices* old = gDesktop;
    gDesktop = d;
    return old;
}
