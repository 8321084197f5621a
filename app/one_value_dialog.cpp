/*
 * Puts a starting value into a dialog's entry field and, on OK, copies the edited text back to the
 * caller's string.
 */
#include "app/one_value_dialog.h"

#include "resources/resource_ids.h"

std::unique_ptr<IEntryField> showInEntryField(IFrameWindow& dialog, const IString& value) {
    auto field = std::make_unique<IEntryField>(dlgEntryField, &dialog);
    field->setText(value);
    field->setFocus();
    return field;
}

bool endOneValueDialog(IFrameWindow& dialog, const ICommandEvent& event, const IEntryField& field,
                       IString& target) {
    switch (event.commandId()) {
        case dlgOk:
            // The text is stored before the dismissal, so target is already set when the dialog
            // ends.
            target = field.text();
            dialog.dismiss(dlgOk);
            return true;
        case dlgCancel:
            dialog.dismiss(dlgCancel);
            return true;
        default:
            return false;
    }
}
