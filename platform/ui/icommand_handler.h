#pragma once

#include "platform/ui/ievent.h"
#include "platform/ui/ihandler.h"

// Receives the commands of the windows it handles: menu items, accelerators, buttons.
class ICommandHandler : public IHandler {
  public:
    bool dispatchHandlerEvent(IEvent& event) override;

  protected:
    // True when the command was handled; false leaves it to the next handler.
    virtual bool command(ICommandEvent& event) = 0;
};
