/*
 * Keeps the program's command line and resource library in file-level variables and runs the Qt
 * event loop. An exception that ended the loop is held elsewhere until run takes it and throws it
 * to its own caller.
 */
#include "platform/ui/iapplication.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/ui/private/event_dispatch.h"
#include "platform/ui/private/gui_thread.h"

namespace {

int storedArgc = 0;
char** storedArgv = nullptr;
IResourceLibrary userLibrary;

}  // namespace

ICurrentApplication& IApplication::currentApplication() {
    static ICurrentApplication application;
    return application;
}

ICurrentApplication& ICurrentApplication::setArgs(int argc, char** argv) {
    storedArgc = argc;
    storedArgv = argv;
    return *this;
}

int ICurrentApplication::argc() const {
    return storedArgc;
}
char** ICurrentApplication::argv() const {
    return storedArgv;
}

void ICurrentApplication::run() {
    ensureGuiApplication();
    // A failure already waiting at this point skips the loop and is thrown at once.
    if (!hasUnhandledException()) {
        // The inner scope ends this object before the rethrow below.
        RunningEventLoop running;
        QApplication::exec();
    }
    if (std::exception_ptr failure = takeUnhandledException())
        std::rethrow_exception(failure);
}

void ICurrentApplication::exit() {
    std::fflush(nullptr);
    std::exit(0);
}

const IResourceLibrary& ICurrentApplication::userResourceLibrary() const {
    return userLibrary;
}

ICurrentApplication& ICurrentApplication::setUserResourceLibrary(const IResourceLibrary& library) {
    userLibrary = library;
    return *this;
}
