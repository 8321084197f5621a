#pragma once

#include <QColor>
#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <optional>
#include <vector>

class IHandler;
class IWindow;

// What the layer keeps for each window: its widget, its handlers and its colours.
// Owned by its IWindow; touched on the GUI thread only.
struct IWindowData {
    explicit IWindowData(unsigned long id) : id(id) {}
    virtual ~IWindowData() = default;

    unsigned long id;
    unsigned long long serial = 0;  // unique for the life of the process
    IWindow* window = nullptr;
    QPointer<QWidget> widget;
    bool ownsWidget = true;  // false for a window that wraps a control of a dialog template
    std::vector<IHandler*> handlers;  // in order of attachment; the last is asked first

    // The palette roles that this kind of window paints its text and background with.
    QPalette::ColorRole foregroundRole = QPalette::WindowText;
    QPalette::ColorRole backgroundRole = QPalette::Window;
    std::optional<QColor> foreground;
    std::optional<QColor> background;

    // Frame geometry asked for while the desktop had not yet decorated the window: a
    // hidden window has no title bar or border yet, so the frame size asked for is
    // applied again, with the decoration taken off, once the window has them.
    std::optional<QRect> requestedFrame;
    QRect wantedFrame() const;
    void placeFrame(const QRect& frame);
    void placeFrameOnceDecorated();

    // The colour the widget would have without any colour set on it.
    QColor systemColor(QPalette::ColorGroup group, QPalette::ColorRole role) const;
    // Rebuilds the widget's palette from the system one and the colours that are set.
    virtual void applyColors();
};

QColor toQColor(const class IColor& color);
IColor toIColor(const QColor& color);
