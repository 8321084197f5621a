#pragma once

#include "platform/base/style.h"
#include "platform/ui/iresource_id.h"
#include "platform/ui/iwindow.h"

// A top-level frame: title bar, system menu, optional menu bar (IMenuBar), information
// area (IInfoArea) and one client window that fills the rest.
//
// The accelerator table with the frame's resource id, when the user resource library
// has one, serves the frame: each of its keys issues its command to the frame's command
// handlers, whatever the state of the menu items and wherever the focus is inside the
// frame. Menu commands go to the same handlers.
//
// A new frame is hidden, at the layer's default placement and size (640 x 400 pixels,
// placed by the desktop) until show().
class IFrameWindow : public IWindow {
  public:
    // Style bits; combine with |.
    using Style = ::Style<IFrameWindow>;
    static const Style titleBar;
    static const Style systemMenu;
    static const Style minimizeButton;
    static const Style maximizeButton;
    static const Style sizingBorder;
    static const Style dialogBorder;
    // Sizing border, minimize and maximize buttons, placed by the desktop.
    static Style defaultStyle();

    explicit IFrameWindow(const IResourceId& id, const Style& style = defaultStyle());

    // Where a frame and its controls come from: the dialog template with the frame's id.
    enum FrameSource { dialogResource = 2 };
    // A dialog frame built from the dialog template with that id in the id's resource
    // library: its title, place, size and controls (in the template's dialog units of the
    // system font), each control a child window with its id. The owner (a frame, or the
    // desktop or null for none) is the window the dialog belongs to. The frame is hidden
    // until show() or showModally(). IAccessError when there is no such template.
    //
    // Each push button issues its id as a command to the frame's command handlers; the
    // Enter key presses the default push button, the Esc key issues command 2, the Tab key
    // follows the template's order of controls, and closing the frame (its system menu's
    // Close, its close button) dismisses it with 2.
    IFrameWindow(const IResourceId& id, IWindow* owner, FrameSource source);
    ~IFrameWindow() override;

    // Dialog frames only (IInvalidRequest for others). showModally shows the frame modal to
    // the application (its owner takes no input meanwhile) and returns once it has been
    // dismissed; the frame is hidden then. dismiss hides the frame and ends its modal run;
    // result is the value last passed to dismiss, as the old 16-bit result (0 before).
    IFrameWindow& showModally();
    IFrameWindow& dismiss(unsigned long result);
    unsigned short result() const;

    // Icon from the icon resource with that id; IAccessError when there is none.
    IFrameWindow& setIcon(const IResourceId& iconId);
    // The client fills the frame below the menu bar and above the information area.
    // Not owned: the client stays the caller's object.
    IFrameWindow& setClient(IWindow* client);
    IWindow* client() const;

    // The title bar text, as ITitle builds it (bytes of the active code page).
    IString titleText() const;
};
