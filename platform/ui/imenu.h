#pragma once

#include "platform/ui/iresource_id.h"
#include "platform/ui/iwindow.h"

struct IMenuData;

// A menu's items, addressed by id. A look-up by id searches the items in menu order,
// each item's own id first, then (for a submenu entry) the items of its submenu, depth
// first; the first match is used. So in a menu bar whose File submenu ends with an item
// 1030 and whose next top-level entry is also 1030, id 1030 finds the File menu's item.
//
// Item changes are idempotent (checking a checked item changes nothing). An id that
// names no item: the change is ignored and the queries return false.
//
// Threads: as every window call (see IWindow): carried out by the GUI thread.
//
// Colours of the menu (the menu bar and its submenus): normal, highlighted (the entry
// under the mouse or keyboard) and disabled entries, each foreground and background, set
// until reset; getters return the set colour, else the system's.
class IMenu : public IWindow {
  public:
    ~IMenu() override;

    IMenu& checkItem(unsigned long itemId, bool check = true);
    IMenu& uncheckItem(unsigned long itemId) { return checkItem(itemId, false); }
    bool isItemChecked(unsigned long itemId) const;
    IMenu& enableItem(unsigned long itemId, bool enable = true);
    IMenu& disableItem(unsigned long itemId) { return enableItem(itemId, false); }
    bool isItemEnabled(unsigned long itemId) const;

    // The item's text as in the resource ("~" mnemonic, TAB accelerator text); "" for no item.
    IString itemText(unsigned long itemId) const;

    IMenu& setHiliteForegroundColor(const IColor& color);
    IMenu& setHiliteBackgroundColor(const IColor& color);
    IMenu& setDisabledForegroundColor(const IColor& color);
    IMenu& setDisabledBackgroundColor(const IColor& color);
    IMenu& resetHiliteForegroundColor();
    IMenu& resetHiliteBackgroundColor();
    IMenu& resetDisabledForegroundColor();
    IMenu& resetDisabledBackgroundColor();
    IColor hiliteForegroundColor() const;
    IColor hiliteBackgroundColor() const;
    IColor disabledForegroundColor() const;
    IColor disabledBackgroundColor() const;

    // The font of the menu bar and all its submenus.
    IWindow& setFont(const IFont& font) override;
    IWindow& setForegroundColor(const IColor& color) override;
    IWindow& setBackgroundColor(const IColor& color) override;
    IWindow& resetForegroundColor() override;
    IWindow& resetBackgroundColor() override;
    IColor foregroundColor() const override;
    IColor backgroundColor() const override;

  protected:
    explicit IMenu(IWindowData* data);
    IMenuData* menuData() const;
};

class IFrameWindow;

// The menu bar of a frame, built from a menu resource of the user resource library.
// Throws IAccessError when there is no such menu. The frame owns nothing of it: the
// menu bar object removes its bar from the frame when destroyed; destroy it before the
// frame.
//
// Choosing an item issues its id as a command to the frame's command handlers; an item
// with the no-dismiss attribute leaves its menu open. A submenu entry with no entries is
// a plain entry of the bar: choosing it issues its id. Just before a submenu is shown,
// the frame's menu handlers are told (IMenuHandler::menuShowing).
class IMenuBar : public IMenu {
  public:
    IMenuBar(const IResourceId& menuId, IFrameWindow* owner);
    ~IMenuBar() override;
};

// One submenu of a menu bar, as handed to IMenuHandler::menuShowing: id() is the
// submenu entry's id; the item calls address the items of that submenu.
class ISubmenu : public IMenu {
  public:
    ~ISubmenu() override;

  private:
    friend struct IMenuData;
    explicit ISubmenu(IWindowData* data);
};
