#pragma once

#include <memory>

#include "platform/base/istring.h"
#include "platform/ui/icommand_handler.h"
#include "platform/ui/ientry_field.h"
#include "platform/ui/iframe_window.h"

class MainWindow;

// The dialog of the extension of proposed save names (dialog template 4116):
// the value in an entry field with the focus, OK and Cancel. It edits the caller's string:
// OK (also Enter) stores the field's text there and ends the dialog with 1; Cancel, Esc
// and Close end it with 2 and leave the string alone. Built hidden; the caller shows it
// modally, reads its result and deletes it. GUI thread only.
class ExtentDialog : public IFrameWindow, public ICommandHandler {
  public:
    // `target` is not owned and must outlive the dialog.
    ExtentDialog(IString* target, MainWindow* owner);
    ~ExtentDialog() override;

  protected:
    bool command(ICommandEvent& event) override;

  private:
    std::unique_ptr<IEntryField> entryField;
    IString* target;
};
