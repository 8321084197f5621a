/*
 * Connects a window object to a line edit or label that already exists in a dialog. The
 * constructor finds the control by id, setText() records both the bytes given and the text they
 * decode to, and text() compares that record with what is shown to decide which bytes to return.
 */
#include "platform/ui/itext_control.h"

#include <QByteArray>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <string>

#include "platform/base/iexception.h"
#include "platform/ui/private/dialog_widget.h"
#include "platform/ui/private/gui_thread.h"
#include "platform/ui/private/window_data.h"

namespace {

// The text last set, as bytes and as shown.
struct TextControlData : IWindowData {
    // The dialog owns the control. With ownsWidget left true, ~IWindow would delete it from under
    // the dialog.
    explicit TextControlData(unsigned long id) : IWindowData(id) { ownsWidget = false; }

    bool textSet = false;
    IString bytesSet;
    QString shownSet;
};

// A control that is neither a line edit nor a label reads as empty, and showText() leaves it
// unchanged.
QString shownTextOf(const QWidget* widget) {
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    return QString();
}

void showText(QWidget* widget, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
}

QWidget* controlOf(IWindow* parent, unsigned long id) {
    auto* dialog = parent ? dynamic_cast<DialogWidget*>(parent->data()->widget.data()) : nullptr;
    return dialog ? dialog->control(id) : nullptr;
}

}  // namespace

ITextControl::ITextControl(unsigned long id, IWindow* parent) : IWindow(new TextControlData(id)) {
    callOnGuiThread([&] {
        QWidget* control = controlOf(parent, id);
        // IWindow is already built here, so the throw runs its destructor, which unregisters the
        // window and frees the data.
        if (!control)
            throw IInvalidParameter(
                ("No control " + std::to_string(id) + " in the dialog").c_str());
        data()->widget = control;
    });
}

ITextControl& ITextControl::setText(const char* text) {
    const IString bytes(text);
    callOnGuiThread([&] {
        auto* control = static_cast<TextControlData*>(data());
        control->textSet = true;
        control->bytesSet = bytes;
        control->shownSet =
            QFile::decodeName(QByteArray(bytes.c_str(), static_cast<qsizetype>(bytes.length())));
        showText(control->widget, control->shownSet);
    });
    return *this;
}

IString ITextControl::text() const {
    return onGuiThread<IString>([&] {
        auto* control = static_cast<TextControlData*>(data());
        const QString shown = shownTextOf(control->widget);
        // Encoding the shown text would lose bytes that are not UTF-8: a set byte 0xFF shows as
        // U+FFFD, which encodes to the three bytes EF BF BD. An unchanged text therefore returns
        // the stored bytes.
        if (control->textSet && shown == control->shownSet)
            return control->bytesSet;
        const QByteArray bytes = QFile::encodeName(shown);
        return IString(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    });
}
