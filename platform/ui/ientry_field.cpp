/*
 * Lets the ITextControl base attach to the control, then throws IInvalidParameter if its widget is
 * missing or is not a QLineEdit.
 */
#include "platform/ui/ientry_field.h"

#include <QLineEdit>
#include <string>

#include "platform/base/iexception.h"
#include "platform/ui/private/gui_thread.h"
#include "platform/ui/private/window_data.h"

IEntryField::IEntryField(unsigned long id, IWindow* parent) : ITextControl(id, parent) {
    callOnGuiThread([&] {
        if (!qobject_cast<QLineEdit*>(data()->widget.data()))
            throw IInvalidParameter(
                ("Control " + std::to_string(id) + " is not an entry field").c_str());
    });
}
