#pragma once

#include "platform/ui/itext_control.h"

// An entry field of a dialog template: one line of text that the user edits.
class IEntryField : public ITextControl {
  public:
    // Wraps the entry field `id` of the dialog frame `parent`. IInvalidParameter when the
    // parent has no entry field with that id.
    IEntryField(unsigned long id, IWindow* parent);
};
