#pragma once

#include "platform/thread/ipriority_class.h"
#include "platform/ui/iresource_library.h"

// The running program. The window system is brought up on first use by any window, box
// or this class's run(), on the calling thread, which from then on is the GUI thread.
class ICurrentApplication {
  public:
    // Keeps the command line (the arrays must live as long as the program, as main's do).
    ICurrentApplication& setArgs(int argc, char** argv);
    int argc() const;
    char** argv() const;

    // Runs the event loop on the GUI thread until it ends. When an exception leaves an
    // event handler and no window exception function takes it, the loop ends and run
    // throws that exception on to its caller.
    void run();

    // Ends the process at once with exit status 0: no window is destroyed first, the
    // static objects are destroyed and stdio is flushed. Does not return.
    [[noreturn]] void exit();

    // The program's own resources. Until the program installs its tables the library is
    // empty (every look-up fails). Install before building the first window; the tables
    // must be static data. Not for changing while windows exist.
    const IResourceLibrary& userResourceLibrary() const;
    ICurrentApplication& setUserResourceLibrary(const IResourceLibrary& library);

  private:
    friend class IApplication;
    ICurrentApplication() = default;
};

class IApplication {
  public:
    // The scheduling classes of IThread::setPriority.
    using PriorityClass = IPriorityClass;
    static ICurrentApplication& currentApplication();
};
