#pragma once

#include "platform/thread/ithreadfn.h"

class MainWindow;

// The work of the three kinds of worker thread. Each object holds the main window it works
// on (not owned) and the id of the event its worker posts to it at the end; run calls the
// worker body on the new thread. The thread machinery frees the object there once run has
// returned.
//
// An exception of any kind that escapes a body (none of the window calls is expected to
// raise one) is shown in a box owned by the main window: running out of memory
// (std::bad_alloc, IOutOfMemory) as the box that says there was not enough memory for the
// page, any other as the exception reporter shows it. Then the menus are enabled again, so
// the program is never left with its menus off.

class SaveThreadFn : public IThreadFn {
  public:
    SaveThreadFn(MainWindow* frame, unsigned long eventId) : frame(frame), eventId(eventId) {}
    void run() override;

  private:
    MainWindow* frame;
    unsigned long eventId;
};

class RawLoadThreadFn : public IThreadFn {
  public:
    RawLoadThreadFn(MainWindow* frame, unsigned long eventId) : frame(frame), eventId(eventId) {}
    void run() override;

  private:
    MainWindow* frame;
    unsigned long eventId;
};

class ConvertThreadFn : public IThreadFn {
  public:
    ConvertThreadFn(MainWindow* frame, unsigned long eventId) : frame(frame), eventId(eventId) {}
    void run() override;

  private:
    MainWindow* frame;
    unsigned long eventId;
};
