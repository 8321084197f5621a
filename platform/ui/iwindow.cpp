/*
 * Implements the calls common to all windows on top of the IWindowData that each window owns,
 * whose widget may be null. Calls that touch the widget run on the GUI thread and mostly do
 * nothing, or return a default, without one. Geometry counts y upwards from the bottom of the
 * primary screen, so it is flipped on the way to and from Qt. A frame asked for before the window
 * manager has decorated the window is remembered and applied again later. Posted events find their
 * window by serial number through the table of live windows.
 */
#include "platform/ui/iwindow.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <atomic>
#include <unordered_map>

#include "platform/ui/ievent.h"
#include "platform/ui/ihandler.h"
#include "platform/ui/private/event_dispatch.h"
#include "platform/ui/private/gui_thread.h"
#include "platform/ui/private/window_data.h"
#include "platform/ui/private/window_widget.h"

namespace {

// Atomic because it is exchanged and read directly, without going through the GUI thread.
std::atomic<IWindowExceptionFn*> installedExceptionFunction{nullptr};

// The desktop: owner of boxes that belong to no frame.
class DesktopWindow : public IWindow {
  public:
    DesktopWindow() : IWindow(new IWindowData(1)) {}
};

// The windows alive now, by serial number, so that an event posted to a window that is
// destroyed before it arrives is dropped. GUI thread only.
std::unordered_map<unsigned long long, IWindow*> liveWindows;
// Serial numbers are not reused, whereas a new window can get the address of a destroyed one and
// would then receive its events.
std::atomic<unsigned long long> nextSerial{1};

// Qt's own limit of a widget's size. Geometry asked for beyond it (a hand-edited profile)
// is held to it, so that no sum of coordinates overflows.
int clampedLength(long length) {
    return static_cast<int>(std::clamp<long>(length, 0, QWIDGETSIZE_MAX));
}

// Negative values are kept, since a window may lie partly left of or above the screen; lengths, by
// contrast, stop at 0.
int clampedCoordinate(long coordinate) {
    return static_cast<int>(std::clamp<long>(coordinate, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

int desktopHeight() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

}  // namespace

QColor toQColor(const IColor& color) {
    return QColor(color.redMix(), color.greenMix(), color.blueMix());
}

IColor toIColor(const QColor& color) {
    return IColor(static_cast<unsigned char>(color.red()),
                  static_cast<unsigned char>(color.green()),
                  static_cast<unsigned char>(color.blue()));
}

// Asks for the application's palette for this kind of widget, not the widget's own, which may
// already hold colours set by applyColors().
QColor IWindowData::systemColor(QPalette::ColorGroup group, QPalette::ColorRole role) const {
    return (widget ? QApplication::palette(widget) : QApplication::palette()).color(group, role);
}

void IWindowData::applyColors() {
    if (!widget)
        return;
    // Starts from the system palette each time, so a colour that was reset returns to its system
    // value. Starting from the widget's palette would keep the old one.
    QPalette palette = QApplication::palette(widget);
    if (foreground)
        palette.setColor(foregroundRole, *foreground);
    if (background)
        palette.setColor(backgroundRole, *background);
    widget->setPalette(palette);
}

// A hidden window has no reliable decoration size, so the frame last asked for counts instead.
// Successive sizeTo() and moveTo() calls before show() thus build on each other. Needs a widget.
QRect IWindowData::wantedFrame() const {
    if (requestedFrame && !widget->isVisible())
        return *requestedFrame;
    return widget->frameGeometry();
}

void IWindowData::placeFrame(const QRect& frame) {
    // The frame's decoration (title bar, border) is what the frame adds to the widget.
    const QSize decoration = widget->frameGeometry().size() - widget->geometry().size();
    // Qt's resize() takes the size without decoration, while move() places the decorated frame. A
    // 400 x 300 frame with 8 x 30 of decoration gives a 392 x 270 widget.
    widget->resize(frame.size() - decoration);
    widget->move(frame.topLeft());
    // With no decoration yet, the widget got the full frame size and would grow once decorated, so
    // the request is kept. The argument may be requestedFrame itself, so it must not be reset
    // before its last use above.
    if (widget->isVisible() && !decoration.isNull())
        requestedFrame.reset();
    else
        requestedFrame = frame;
}

// Finishes a pending request. It can be called repeatedly: it returns while there is no request,
// the window is hidden or the decoration still measures 0 x 0.
void IWindowData::placeFrameOnceDecorated() {
    if (!requestedFrame || !widget || !widget->isVisible())
        return;
    if ((widget->frameGeometry().size() - widget->geometry().size()).isNull())
        return;
    placeFrame(*requestedFrame);
}

// Takes ownership of the data, which the destructor deletes. The serial must be set before the
// window enters the table under it.
IWindow::IWindow(IWindowData* data) : data_(data) {
    ensureGuiApplication();
    data_->window = this;
    data_->serial = nextSerial++;
    callOnGuiThread([&] { liveWindows.emplace(data_->serial, this); });
}

IWindow::~IWindow() {
    // Leaves the table first, so that events still queued for this window are dropped. The data
    // goes last because the steps between read it.
    callOnGuiThread([&] { liveWindows.erase(data_->serial); });
    // Handlers keep their own lists of windows; without this they would hold a dangling pointer.
    for (IHandler* handler : data_->handlers) {
        auto& windows = handler->windows_;
        windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    }
    if (data_->ownsWidget)
        delete data_->widget.data();
    delete data_;
}

unsigned long IWindow::id() const {
    return data_->id;
}

IWindow* IWindow::desktopWindow() {
    // Created once on first use and never deleted, so the pointer stays valid until the program
    // ends.
    static DesktopWindow* desktop = onGuiThread<DesktopWindow*>([] { return new DesktopWindow; });
    return desktop;
}

// Returns the function installed before, so a caller can put it back; null removes the current
// one.
IWindowExceptionFn* IWindow::setExceptionFunction(IWindowExceptionFn* function) {
    return installedExceptionFunction.exchange(function);
}

IWindowExceptionFn* IWindow::exceptionFunction() {
    return installedExceptionFunction.load();
}

IWindow& IWindow::setFocus() {
    callOnGuiThread([&] {
        if (data_->widget)
            data_->widget->setFocus(Qt::OtherFocusReason);
    });
    return *this;
}

IWindow& IWindow::show(bool showWindow) {
    callOnGuiThread([&] {
        if (data_->widget)
            data_->widget->setVisible(showWindow);
    });
    return *this;
}

bool IWindow::isVisible() const {
    return onGuiThread<bool>([&] { return data_->widget && data_->widget->isVisible(); });
}

IWindow& IWindow::sizeTo(const ISize& size) {
    callOnGuiThread([&] {
        if (!data_->widget)
            return;
        // Keep the lower-left corner where it is, as the desktop's frames do.
        const QRect frame = data_->wantedFrame();
        const int height = clampedLength(size.height());
        // QRect::bottom() is top + height - 1, hence the + 1. A frame with top 100 and height 200
        // has its lower edge at 300; resized to height 150 it gets top 150 and keeps that edge.
        data_->placeFrame(
            QRect(frame.left(), frame.bottom() + 1 - height, clampedLength(size.width()), height));
    });
    return *this;
}

IWindow& IWindow::moveTo(const IPoint& position) {
    callOnGuiThread([&] {
        if (!data_->widget)
            return;
        QRect frame = data_->wantedFrame();
        // The position names the lower-left corner. On a screen 1080 high, y 100 with a frame 300
        // high gives top 1080 - 100 - 300 = 680, and position() turns that back into 100.
        frame.moveTo(clampedCoordinate(position.x()),
                     desktopHeight() - clampedCoordinate(position.y()) - frame.height());
        data_->placeFrame(frame);
    });
    return *this;
}

IPoint IWindow::position() const {
    return onGuiThread<IPoint>([&] {
        QWidget* widget = data_->widget;
        if (!widget)
            return IPoint();
        // Reads the frame as it stands now, not a request still pending in requestedFrame; size()
        // does the same.
        const QRect frame = widget->frameGeometry();
        return IPoint(frame.left(), desktopHeight() - (frame.top() + frame.height()));
    });
}

ISize IWindow::size() const {
    return onGuiThread<ISize>([&] {
        QWidget* widget = data_->widget;
        if (!widget)
            return ISize();
        const QRect frame = widget->frameGeometry();
        return ISize(frame.width(), frame.height());
    });
}

IWindow& IWindow::postEvent(unsigned long eventId, unsigned long parameter1,
                            unsigned long parameter2) {
    // Only the serial number is captured: the call returns at once, and the window may be gone
    // when the event runs.
    const unsigned long long serial = data_->serial;
    postToGuiThread([serial, eventId, parameter1, parameter2] {
        auto live = liveWindows.find(serial);
        if (live == liveWindows.end())
            return;
        IEvent event(live->second, eventId, parameter1, parameter2);
        dispatchEvent(live->second, event);
    });
    return *this;
}

IWindow& IWindow::setFont(const IFont& font) {
    callOnGuiThread([&] {
        if (data_->widget)
            data_->widget->setFont(QFont(QString::fromLocal8Bit(font.name().c_str()),
                                         static_cast<int>(font.pointSize())));
    });
    return *this;
}

IFont IWindow::font() const {
    return onGuiThread<IFont>([&] {
        const QFont shown = data_->widget ? data_->widget->font() : QApplication::font();
        // pointSize() is -1 for a font sized in pixels; QFontInfo then supplies the matching point
        // size.
        const int points = shown.pointSize() > 0 ? shown.pointSize() : QFontInfo(shown).pointSize();
        return IFont(shown.family().toLocal8Bit().constData(), static_cast<unsigned long>(points));
    });
}

// The colour is stored even without a widget, so foregroundColor() reports it either way.
IWindow& IWindow::setForegroundColor(const IColor& color) {
    callOnGuiThread([&] {
        data_->foreground = toQColor(color);
        data_->applyColors();
    });
    return *this;
}

IWindow& IWindow::setBackgroundColor(const IColor& color) {
    callOnGuiThread([&] {
        data_->background = toQColor(color);
        data_->applyColors();
    });
    return *this;
}

IWindow& IWindow::resetForegroundColor() {
    callOnGuiThread([&] {
        data_->foreground.reset();
        data_->applyColors();
    });
    return *this;
}

IWindow& IWindow::resetBackgroundColor() {
    callOnGuiThread([&] {
        data_->background.reset();
        data_->applyColors();
    });
    return *this;
}

IColor IWindow::foregroundColor() const {
    return onGuiThread<IColor>([&] {
        return toIColor(data_->foreground
                            ? *data_->foreground
                            : data_->systemColor(QPalette::Active, data_->foregroundRole));
    });
}

IColor IWindow::backgroundColor() const {
    return onGuiThread<IColor>([&] {
        return toIColor(data_->background
                            ? *data_->background
                            : data_->systemColor(QPalette::Active, data_->backgroundRole));
    });
}

// Null for the desktop as well, so that callers can pass the result to Qt as "no parent".
QWidget* widgetOf(const IWindow* window) {
    if (!window || window == IWindow::desktopWindow())
        return nullptr;
    return window->data()->widget;
}
