#pragma once

#include <exception>
#include <functional>

class IEvent;
class IWindow;

// The exception guard around every handler call: runs `call`; an exception leaving it
// goes to the installed window exception function. When none is installed, or it does
// not take the exception, the exception is kept, every event loop of the GUI thread is
// told to end, and ICurrentApplication::run throws it on. Returns the call's result, or
// true when an exception ended it.
bool guardedCall(IEvent& event, const std::function<bool()>& call);

// Offers the event to the window's handlers (the last attached first) inside the guard,
// until one takes it. False when none did. While an exception is on its way out of
// run(), events are dropped.
bool dispatchEvent(IWindow* window, IEvent& event);

// The kept exception, if any, and clears it (for run()).
std::exception_ptr takeUnhandledException();
bool hasUnhandledException();

// Marks the time that ICurrentApplication::run runs the event loop.
class RunningEventLoop {
  public:
    RunningEventLoop();
    ~RunningEventLoop();
    RunningEventLoop(const RunningEventLoop&) = delete;
    RunningEventLoop& operator=(const RunningEventLoop&) = delete;
};
