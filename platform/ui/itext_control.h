#pragma once

#include "platform/base/istring.h"
#include "platform/ui/iwindow.h"

// A control with a text: a window that wraps a control of a dialog frame (see
// IFrameWindow's dialog-template constructor). The wrapper does not own the control,
// which lives as long as its dialog; destroy the wrapper first.
//
// The text is bytes as the file system spells names (UTF-8 here), since the program's
// entry fields hold directories and extensions. Bytes that are not UTF-8 show as
// replacement characters; while the shown text is still the one last set, text() gives
// back exactly the bytes that were set, so that a value passes through unedited intact.
class ITextControl : public IWindow {
  public:
    ITextControl& setText(const char* text);
    IString text() const;

  protected:
    // Wraps the control `id` of the dialog frame `parent`. IInvalidParameter when the
    // parent has no such control.
    ITextControl(unsigned long id, IWindow* parent);
};
