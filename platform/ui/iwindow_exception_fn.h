#pragma once

#include "platform/base/ivbase.h"

class IEvent;
class IException;

// The process-wide function that sees every IException leaving an event handler.
// Installed with IWindow::setExceptionFunction; called on the GUI thread.
// handleException returns true when it has dealt with the exception (the dispatch of
// that event ends and the program goes on); false makes the layer throw it on: the
// event loop ends and ICurrentApplication::run throws the exception to its caller.
class IWindowExceptionFn : public IVBase {
  public:
    virtual bool handleException(IException& exception, IEvent& event) = 0;
};
