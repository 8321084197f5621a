#include "app/directory_dialog.h"

#include "app/main_window.h"
#include "app/one_value_dialog.h"
#include "resources/resource_ids.h"

DirectoryDialog::DirectoryDialog(IString* target, MainWindow* owner)
    : IFrameWindow(IResourceId(dlgDefaultDirectory), owner, IFrameWindow::dialogResource),
      target(target) {
    handleEventsFor(this);
    entryField = showInEntryField(*this, *target);
}

// The entry field's wrapper goes first, then the handler and the frame.
DirectoryDialog::~DirectoryDialog() = default;

bool DirectoryDialog::command(ICommandEvent& event) {
    return endOneValueDialog(*this, event, *entryField, *target);
}
