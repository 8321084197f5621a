#pragma once

#include "platform/ui/ievent.h"
#include "platform/ui/ihandler.h"

class ISubmenu;

// Told just before a submenu of a handled frame's menu bar is shown, so that it can set
// up the submenu's items (enable, check) first.
class IMenuHandler : public IHandler {
  public:
    bool dispatchHandlerEvent(IEvent& event) override;

  protected:
    // `submenu` lives for the call only. The result true ends the dispatch.
    virtual bool menuShowing(IMenuEvent& event, ISubmenu& submenu) = 0;
};
