#include "app/extent_dialog.h"

#include "app/main_window.h"
#include "app/one_value_dialog.h"
#include "resources/resource_ids.h"

ExtentDialog::ExtentDialog(IString* target, MainWindow* owner)
    : IFrameWindow(IResourceId(dlgDefaultExtent), owner, IFrameWindow::dialogResource),
      target(target) {
    handleEventsFor(this);
    entryField = showInEntryField(*this, *target);
}

// The entry field's wrapper goes first, then the handler and the frame.
ExtentDialog::~ExtentDialog() = default;

bool ExtentDialog::command(ICommandEvent& event) {
    return endOneValueDialog(*this, event, *entryField, *target);
}
