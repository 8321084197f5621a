#pragma once

#include "platform/ui/icolor.h"
#include "platform/ui/ifont.h"
#include "platform/ui/igeometry.h"

class IHandler;
class IEvent;
class IWindowExceptionFn;
struct IWindowData;

// Base of every window of the layer. One GUI thread (the thread that first uses the
// layer, normally main's) owns every window.
//
// Threads: every public operation may be called from any thread. From another thread
// it is carried out by the GUI thread while the caller waits; the GUI thread does so
// only when it runs its event loop (ICurrentApplication::run) or a modal loop (a
// message box, a dialog). An IException raised while carrying it out is rethrown on the
// calling thread. Consequently a call from a worker started by a command handler
// completes only after that handler has returned, or while it shows a modal box.
//
// Lifetime: a window object owns its on-screen window; destroy it on the GUI thread.
// Windows are not copyable.
//
// Geometry: position() is the lower-left corner of the whole frame, y upward from the
// bottom of the desktop; size() is the whole frame's width and height.
class IWindow {
  public:
    IWindow(const IWindow&) = delete;
    IWindow& operator=(const IWindow&) = delete;
    virtual ~IWindow();

    unsigned long id() const;

    // The desktop: an owner for boxes and dialogs that belong to no frame. Not a real
    // window; only id() and its use as an owner or parent mean anything.
    static IWindow* desktopWindow();

    // Installs the one window exception function of the process (null: none). Not owned;
    // the caller keeps it alive while installed. Returns the one installed before.
    static IWindowExceptionFn* setExceptionFunction(IWindowExceptionFn* function);
    static IWindowExceptionFn* exceptionFunction();

    virtual IWindow& setFocus();
    virtual IWindow& show(bool showWindow = true);
    IWindow& hide() { return show(false); }
    bool isVisible() const;

    IWindow& sizeTo(const ISize& size);
    IWindow& moveTo(const IPoint& position);
    IPoint position() const;
    ISize size() const;

    // Queues the event for this window's handlers and returns at once (any thread). The
    // handlers see it on the GUI thread in its event loop; an event that no handler
    // takes is dropped.
    IWindow& postEvent(unsigned long eventId, unsigned long parameter1 = 0,
                       unsigned long parameter2 = 0);

    // Fonts: a face name and whole points. font() is the font shown now.
    virtual IWindow& setFont(const IFont& font);
    virtual IFont font() const;

    // Colours stay set until reset; the getters return the set colour, else the
    // system's colour for that part of this kind of window.
    virtual IWindow& setForegroundColor(const IColor& color);
    virtual IWindow& setBackgroundColor(const IColor& color);
    virtual IWindow& resetForegroundColor();
    virtual IWindow& resetBackgroundColor();
    virtual IColor foregroundColor() const;
    virtual IColor backgroundColor() const;

    // The layer's own data of this window (its widget, its handlers). For the layer's
    // implementation only.
    IWindowData* data() const { return data_; }

  protected:
    explicit IWindow(IWindowData* data);

  private:
    friend class IHandler;
    IWindowData* data_;
};
