/*
 * Builds top-level frames in two ways, as a FrameWidget with style flags or as a DialogWidget from
 * a dialog template, and carries out the operations on them. Both constructors give IWindow a
 * FrameData, which is why the methods may cast data() back to that type. showModally and dismiss
 * need the dialog kind, setClient the other. The methods reach the widgets through the GUI thread,
 * whereas frameDataOf and issueCommand run on whatever thread calls them.
 */
#include "platform/ui/iframe_window.h"

#include <QEvent>
#include <QIcon>
#include <QMainWindow>
#include <QPixmap>
#include <string>

#include "platform/base/iexception.h"
#include "platform/ui/ievent.h"
#include "platform/ui/iresource_library.h"
#include "platform/ui/private/accelerator_filter.h"
#include "platform/ui/private/dialog_widget.h"
#include "platform/ui/private/event_dispatch.h"
#include "platform/ui/private/frame_data.h"
#include "platform/ui/private/gui_thread.h"
#include "platform/ui/private/window_widget.h"

namespace {

constexpr int defaultWidth = 640;
constexpr int defaultHeight = 400;

// The frame's widget; knows its frame data so that key and menu events find the frame.
class FrameWidget : public QMainWindow {
  public:
    explicit FrameWidget(FrameData* frame) : frame_(frame) {}
    FrameData* frame() const { return frame_; }

  protected:
    bool event(QEvent* event) override {
        // Qt handles the event first. The placement call follows on each move, resize and show, so
        // it has to bear being repeated.
        const bool result = QMainWindow::event(event);
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
            event->type() == QEvent::Show)
            frame_->placeFrameOnceDecorated();
        return result;
    }

  private:
    FrameData* frame_;
};

// Null for a frame without a DialogWidget; dialogOf turns that into an exception.
DialogWidget* dialogWidgetOf(const IWindow& frame) {
    return dynamic_cast<DialogWidget*>(frame.data()->widget.data());
}

DialogWidget& dialogOf(const IFrameWindow& frame) {
    DialogWidget* dialog = dialogWidgetOf(frame);
    if (!dialog)
        throw IInvalidRequest("The frame was not built from a dialog template");
    return *dialog;
}

Qt::WindowFlags flagsFor(const IFrameWindow::Style& style) {
    // CustomizeWindowHint switches off Qt's default decorations, so each one appears only when its
    // style bit asks for it. For example, titleBar | systemMenu gives a title, a system menu and a
    // close button, but no minimize or maximize button.
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (style.has(IFrameWindow::titleBar))
        flags |= Qt::WindowTitleHint;
    if (style.has(IFrameWindow::systemMenu))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style.has(IFrameWindow::minimizeButton))
        flags |= Qt::WindowMinimizeButtonHint;
    if (style.has(IFrameWindow::maximizeButton))
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

}  // namespace

// Each style needs a bit of its own, because the values are combined with | and tested one by one
// in flagsFor.
const IFrameWindow::Style IFrameWindow::titleBar(1u << 0);
const IFrameWindow::Style IFrameWindow::systemMenu(1u << 1);
const IFrameWindow::Style IFrameWindow::minimizeButton(1u << 2);
const IFrameWindow::Style IFrameWindow::maximizeButton(1u << 3);
const IFrameWindow::Style IFrameWindow::sizingBorder(1u << 4);
const IFrameWindow::Style IFrameWindow::dialogBorder(1u << 5);

// The bits are 0x10, 0x04 and 0x08, together 0x1C.
IFrameWindow::Style IFrameWindow::defaultStyle() {
    return sizingBorder | minimizeButton | maximizeButton;
}

// Climbs from the widget's window through popups to the frame that owns them. For an open submenu,
// the menu is a popup, its parent is the menu bar, and the menu bar's window is the frame. A null
// widget, or a popup without a parent, gives null.
FrameData* frameDataOf(QWidget* widget) {
    for (QWidget* window = widget ? widget->window() : nullptr; window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (auto* frame = dynamic_cast<FrameWidget*>(window))
            return frame->frame();
        if (auto* dialog = dynamic_cast<DialogWidget*>(window))
            return dialog->frame();
        if (window->windowType() != Qt::Popup)
            return nullptr;  // a dialog or another top-level window of its own
    }
    return nullptr;
}

// Command ids should fit in 16 bits: ICommandEvent::commandId keeps only the low ones, so 0x10002
// would reach a handler as 2.
void issueCommand(FrameData* frame, unsigned long commandId) {
    ICommandEvent event(frame->window, commandId);
    dispatchEvent(frame->window, event);
}

IFrameWindow::IFrameWindow(const IResourceId& id, const Style& style)
    : IWindow(new FrameData(id.id())) {
    const IResourceLibrary& library = id.resourceLibrary();
    callOnGuiThread([&] {
        auto* frame = static_cast<FrameData*>(data());
        auto* widget = new FrameWidget(frame);
        widget->setWindowFlags(flagsFor(style));
        widget->resize(defaultWidth, defaultHeight);
        frame->widget = widget;
        // The table is looked up under the frame's own id; a frame without one does not install
        // the filter.
        frame->accelerators = library.acceleratorTable(id.id());
        if (frame->accelerators)
            installAcceleratorFilter();
    });
}

IFrameWindow::IFrameWindow(const IResourceId& id, IWindow* owner, FrameSource)
    : IWindow(new FrameData(id.id())) {
    const IResourceLibrary& library = id.resourceLibrary();
    const IDialogResource* dialog = library.dialog(id.id());
    // Checked before any widget is made, so a missing template leaves none behind.
    if (!dialog)
        throw IAccessError(("Dialog resource " + std::to_string(id.id()) + " not found").c_str());
    callOnGuiThread([&] {
        auto* frame = static_cast<FrameData*>(data());
        // The dialog's parent is the owner's top-level window, even when the owner is a control
        // inside it.
        QWidget* ownerWidget = widgetOf(owner);
        frame->widget =
            new DialogWidget(frame, *dialog, ownerWidget ? ownerWidget->window() : nullptr);
        frame->titleText = dialog->title;
        frame->accelerators = library.acceleratorTable(id.id());
        if (frame->accelerators)
            installAcceleratorFilter();
    });
}

IFrameWindow::~IFrameWindow() = default;

IFrameWindow& IFrameWindow::showModally() {
    callOnGuiThread([&] { dialogOf(*this).runModally(); });
    return *this;
}

IFrameWindow& IFrameWindow::dismiss(unsigned long result) {
    // The result is cut to 16 bits: 0x10001 is stored as 1.
    callOnGuiThread([&] { dialogOf(*this).dismiss(static_cast<unsigned short>(result)); });
    return *this;
}

unsigned short IFrameWindow::result() const {
    return onGuiThread<unsigned short>([&] {
        // A frame without a DialogWidget gives 0 here and does not throw.
        DialogWidget* dialog = dialogWidgetOf(*this);
        return dialog ? dialog->result() : static_cast<unsigned short>(0);
    });
}

IFrameWindow& IFrameWindow::setIcon(const IResourceId& iconId) {
    const IIconResource* icon = iconId.resourceLibrary().icon(iconId.id());
    if (!icon)
        throw IAccessError(("Icon resource " + std::to_string(iconId.id()) + " not found").c_str());
    // Decoding happens inside the GUI call because QPixmap belongs to the GUI thread.
    callOnGuiThread([&] {
        QPixmap pixmap;
        if (!pixmap.loadFromData(icon->bytes, static_cast<uint>(icon->size)))
            throw IAccessError(
                ("Icon resource " + std::to_string(iconId.id()) + " is not an image").c_str());
        data()->widget->setWindowIcon(QIcon(pixmap));
    });
    return *this;
}

IFrameWindow& IFrameWindow::setClient(IWindow* client) {
    callOnGuiThread([&] {
        auto* frame = static_cast<FrameData*>(data());
        QMainWindow* window = frame->mainWindow();
        // Thrown before anything changes, so a refused call leaves the frame as it was.
        if (!window)
            throw IInvalidRequest("A frame built from a dialog template has no client");
        // setCentralWidget would delete the previous widget, which belongs to the old client.
        // Taking it out and clearing its parent keeps it alive, and also after the frame is gone.
        if (QWidget* old = window->takeCentralWidget())
            old->setParent(nullptr);
        // A null client leaves the frame empty; a client that has no widget is recorded but shows
        // nothing.
        frame->client = client;
        if (client && client->data()->widget)
            window->setCentralWidget(client->data()->widget);
    });
    return *this;
}

IWindow* IFrameWindow::client() const {
    return onGuiThread<IWindow*>([&] { return static_cast<FrameData*>(data())->client; });
}

IString IFrameWindow::titleText() const {
    return onGuiThread<IString>([&] { return static_cast<FrameData*>(data())->titleText; });
}
