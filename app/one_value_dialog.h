#pragma once

#include <memory>

#include "platform/base/istring.h"
#include "platform/ui/ientry_field.h"
#include "platform/ui/ievent.h"
#include "platform/ui/iframe_window.h"

// The steps that the dialogs of the default directories and of the default extension
// share: one value in an entry field, OK and Cancel.

// Wraps the dialog's entry field, puts `value` into it and gives it the focus, so that
// the user can type at once.
std::unique_ptr<IEntryField> showInEntryField(IFrameWindow& dialog, const IString& value);

// A command of the dialog: OK stores the field's text in `target` and ends the dialog
// with 1; Cancel (also Esc) ends it with 2 and leaves `target` alone. False for any
// other command, which is not the dialog's.
bool endOneValueDialog(IFrameWindow& dialog, const ICommandEvent& event, const IEntryField& field,
                       IString& target);
