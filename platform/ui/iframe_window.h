#pragma once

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
    class Style {
    public:
        constexpr explicit Style(unsigned long bits = 0) : bits_(bits) {}
        constexpr Style operator|(const Style& other) const { return Style(bits_ | other.bits_); }
        constexpr bool has(const Style& other) const {
            return (bits_ & other.bits_) == other.bits_;
        }
        constexpr unsigned long asUnsignedLong() const { return bits_; }

    private:
        unsigned long bits_;
    };
    static const Style titleBar;
    static const Style systemMenu;
    static const Style minimizeButton;
    static const Style maximizeButton;
    static const Style sizingBorder;
    static const Style dialogBorder;
    // Sizing border, minimize and maximize buttons, placed by the desktop.
    static Style defaultStyle();

    explicit IFrameWindow(const IResourceId& id, const Style& style = defaultStyle());
    ~IFrameWindow() override;

    // Icon from the icon resource with that id; IAccessError when there is none.
    IFrameWindow& setIcon(const IResourceId& iconId);
    // The client fills the frame below the menu bar and above the information area.
    // Not owned: the client stays the caller's object.
    IFrameWindow& setClient(IWindow* client);
    IWindow* client() const;

    // The title bar text, as ITitle builds it (bytes of the active code page).
    IString titleText() const;
};
