/*
 * Shows a modal Qt message box and returns the response that belongs to the chosen button. The
 * overloads for a resource id and for an exception turn their input into text and pass it on to
 * the text overload, which runs the box on the GUI thread. A style is a bit set in which one field
 * picks the buttons and another the icon.
 */
#include "platform/ui/imessage_box.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include "platform/base/iexception.h"
#include "platform/ui/iresource_library.h"
#include "platform/ui/iwindow.h"
#include "platform/ui/private/code_page.h"
#include "platform/ui/private/frame_data.h"
#include "platform/ui/private/gui_thread.h"
#include "platform/ui/private/message_box_result.h"

namespace {

// The masks split a style into independent fields: 0x34 gives button set 4 (Yes, No, Cancel) and
// icon 0x30 (Warning). Higher bits such as 0x400 fall outside both.
constexpr unsigned long buttonMask = 0x0F;
constexpr unsigned long iconMask = 0xF0;

struct ButtonChoice {
    QMessageBox::StandardButton button;
    IMessageBox::Response response;
};

// okButton is 0 and so lands in the default, as do the values 7 to 15, which have no case.
std::vector<ButtonChoice> buttonsFor(unsigned long bits) {
    switch (bits & buttonMask) {
        case 1:
            return {{QMessageBox::Ok, IMessageBox::ok}, {QMessageBox::Cancel, IMessageBox::cancel}};
        case 2:
            return {{QMessageBox::Cancel, IMessageBox::cancel}};
        case 3:
            return {{QMessageBox::Yes, IMessageBox::yes}, {QMessageBox::No, IMessageBox::no}};
        case 4:
            return {{QMessageBox::Yes, IMessageBox::yes},
                    {QMessageBox::No, IMessageBox::no},
                    {QMessageBox::Cancel, IMessageBox::cancel}};
        case 5:
            return {{QMessageBox::Retry, IMessageBox::retry},
                    {QMessageBox::Cancel, IMessageBox::cancel}};
        case 6:
            return {{QMessageBox::Abort, IMessageBox::abort},
                    {QMessageBox::Retry, IMessageBox::retry},
                    {QMessageBox::Ignore, IMessageBox::ignore}};
        default:
            return {{QMessageBox::Ok, IMessageBox::ok}};
    }
}

QMessageBox::Icon iconFor(unsigned long bits) {
    switch (bits & iconMask) {
        case 0x10:
            return QMessageBox::Information;
        case 0x20:
            return QMessageBox::Question;
        case 0x30:
            return QMessageBox::Warning;
        case 0x40:
            return QMessageBox::Critical;
        default:
            return QMessageBox::NoIcon;
    }
}

// Null gives a box without a parent. Otherwise the owner's top-level window is used, so a box
// asked for by a child control belongs to the whole window.
QWidget* parentWidgetOf(IWindow* owner) {
    if (!owner || owner == IWindow::desktopWindow() || !owner->data()->widget)
        return nullptr;
    return owner->data()->widget->window();
}

}  // namespace

const IMessageBox::Style IMessageBox::okButton(0x00);
const IMessageBox::Style IMessageBox::okCancelButton(0x01);
const IMessageBox::Style IMessageBox::cancelButton(0x02);
const IMessageBox::Style IMessageBox::yesNoButton(0x03);
const IMessageBox::Style IMessageBox::yesNoCancelButton(0x04);
const IMessageBox::Style IMessageBox::retryCancelButton(0x05);
const IMessageBox::Style IMessageBox::abortRetryIgnoreButton(0x06);
const IMessageBox::Style IMessageBox::noIcon(0x00);
const IMessageBox::Style IMessageBox::informationIcon(0x10);
const IMessageBox::Style IMessageBox::queryIcon(0x20);
const IMessageBox::Style IMessageBox::warningIcon(0x30);
const IMessageBox::Style IMessageBox::errorIcon(0x40);
const IMessageBox::Style IMessageBox::applicationModal(0x100);
const IMessageBox::Style IMessageBox::systemModal(0x200);
const IMessageBox::Style IMessageBox::moveable(0x400);

// Works out to 0x510, that is 0x00 | 0x10 | 0x100 | 0x400.
IMessageBox::Style IMessageBox::defaultStyle() {
    return okButton | informationIcon | applicationModal | moveable;
}

IMessageBox::IMessageBox(IWindow* owner) : owner_(owner) {}
IMessageBox::~IMessageBox() = default;

// The flag is kept apart from the text so that an empty title still counts as set and the frame's
// title is not used instead.
IMessageBox& IMessageBox::setTitle(const char* title) {
    title_ = title;
    hasTitle_ = true;
    return *this;
}

// The loaded string is a temporary that lives to the end of the full expression, so its c_str()
// stays valid while the other overload runs.
IMessageBox& IMessageBox::setTitle(const IResourceId& title) {
    return setTitle(title.resourceLibrary().loadString(title.id()).c_str());
}

IMessageBox::Response IMessageBox::show(const IResourceId& text, const Style& style,
                                        unsigned long helpId) {
    const IString loaded = text.resourceLibrary().loadString(text.id());
    return show(loaded.c_str(), style, helpId);
}

// A recoverable exception offers Retry and Cancel (style 0x545), any other just OK (0x540).
IMessageBox::Response IMessageBox::show(const IException& exception, unsigned long helpId) {
    const Style buttons = exception.isRecoverable() ? retryCancelButton : okButton;
    return show(exception.text(0), buttons | errorIcon | applicationModal | moveable, helpId);
}

IMessageBox::Response IMessageBox::show(const char* text, const Style& style, unsigned long) {
    const IString shownText(text);
    return onGuiThread<Response>([&] {
        QWidget* parent = parentWidgetOf(owner_);
        QString title;
        if (hasTitle_)
            title = activeCodePageTable().decode(title_.asStdString());
        else if (FrameData* frame = frameDataOf(parent))
            title = activeCodePageTable().decode(frame->titleText.asStdString());
        QMessageBox box(iconFor(style.asUnsignedLong()), title,
                        activeCodePageTable().decode(shownText.asStdString()),
                        QMessageBox::NoButton, parent);
        // Plain text keeps Qt from reading tags in a message as markup.
        box.setTextFormat(Qt::PlainText);
        box.setWindowModality(Qt::ApplicationModal);
        // The response travels as a property on its button, so the click needs no second table
        // from Qt's buttons back to responses.
        for (const ButtonChoice& choice : buttonsFor(style.asUnsignedLong())) {
            QAbstractButton* button = box.addButton(choice.button);
            button->setProperty(messageBoxResultProperty, static_cast<int>(choice.response));
        }
        // exec runs a nested event loop, so other events can be handled before this call returns.
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        // A box closed with no button recorded counts as cancel, even when its style offers no
        // Cancel button.
        if (!clicked)
            return cancel;
        return static_cast<Response>(clicked->property(messageBoxResultProperty).toInt());
    });
}
