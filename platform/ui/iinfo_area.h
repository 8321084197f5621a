#pragma once

#include "platform/ui/iwindow.h"

class IFrameWindow;

// A one-line information area at the bottom of a frame. While the user moves through
// the frame's menus it shows the string resource whose id equals the highlighted
// entry's id (disabled entries too); nothing when there is no such string, and nothing
// once the menus close. Destroy it before the frame.
class IInfoArea : public IWindow {
  public:
    IInfoArea(IFrameWindow* frame, unsigned long id = 0);
    ~IInfoArea() override;

    // The text shown now (bytes of the active code page).
    IString text() const;
};
