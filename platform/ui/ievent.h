#pragma once

class ISubmenu;
class IWindow;

// An event being dispatched to the handlers of a window. Events are made by the layer
// on the GUI thread and passed to handlers by reference; they live for one dispatch.
class IEvent {
  public:
    IEvent(IWindow* window, unsigned long eventId, unsigned long parameter1 = 0,
           unsigned long parameter2 = 0)
        : window_(window), eventId_(eventId), parameter1_(parameter1), parameter2_(parameter2) {}
    virtual ~IEvent() = default;

    IWindow* window() const { return window_; }
    unsigned long eventId() const { return eventId_; }
    unsigned long parameter1() const { return parameter1_; }
    unsigned long parameter2() const { return parameter2_; }

  private:
    IWindow* window_;
    unsigned long eventId_;
    unsigned long parameter1_;
    unsigned long parameter2_;
};

// The event id of a command (a menu item chosen, an accelerator pressed, a dialog button).
constexpr unsigned long commandEventId = 0x0020;
// The event id of a submenu about to be shown.
constexpr unsigned long menuShowingEventId = 0x0035;
// The first event id free for the program's own events (postEvent).
constexpr unsigned long userEventId = 0x1000;

// A command: its id is the menu item's, accelerator's or button's id.
class ICommandEvent : public IEvent {
  public:
    ICommandEvent(IWindow* window, unsigned long commandId)
        : IEvent(window, commandEventId, commandId) {}
    unsigned short commandId() const { return static_cast<unsigned short>(parameter1() & 0xFFFF); }
};

// A submenu of a window's menu bar is about to be shown; parameter1 is its id.
class IMenuEvent : public IEvent {
  public:
    IMenuEvent(IWindow* window, unsigned long submenuId, ISubmenu* submenu = nullptr)
        : IEvent(window, menuShowingEventId, submenuId), submenu_(submenu) {}
    unsigned long menuItemId() const { return parameter1(); }
    // The submenu about to be shown; lives for the dispatch only.
    ISubmenu* submenu() const { return submenu_; }

  private:
    ISubmenu* submenu_;
};
