#pragma once

#include <vector>

#include "platform/base/ivbase.h"

class IEvent;
class IWindow;

// Base of the event handlers. A handler is attached to windows with handleEventsFor
// and sees every event dispatched to them (the most recently attached handler of a
// window first) until stopHandlingEventsFor or its destruction.
//
// Handlers are called on the GUI thread only, inside the layer's exception guard: an
// IException leaving a handler goes to the window exception function
// (IWindow::setExceptionFunction). Not owned by the windows: the handler must outlive
// its attachment, or detach (its destructor detaches it from every window).
class IHandler : public IVBase {
  public:
    IHandler() = default;
    IHandler(const IHandler&) = delete;
    IHandler& operator=(const IHandler&) = delete;
    ~IHandler() override;

    virtual IHandler& handleEventsFor(IWindow* window);
    virtual IHandler& stopHandlingEventsFor(IWindow* window);

    // Called for every event of the attached windows; true means handled (the dispatch
    // ends there). Subclasses pick out their kind of event.
    virtual bool dispatchHandlerEvent(IEvent& event) = 0;

  private:
    friend class IWindow;  // a window being destroyed detaches its handlers
    std::vector<IWindow*> windows_;
};
