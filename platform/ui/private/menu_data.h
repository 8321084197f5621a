#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/base/istring.h"
#include "platform/ui/private/window_data.h"
#include "platform/ui/resource_tables.h"

struct FrameData;

// One entry of a built menu. The check mark lives here: the QAction only shows it.
struct MenuEntry {
    unsigned long id = 0;
    IString text;
    IMenuItemStyle style = IMenuItemStyle::item;
    unsigned attributes = 0;
    bool checked = false;
    QAction* action = nullptr;
    QMenu* submenu = nullptr;  // for a submenu with entries
    std::vector<MenuEntry> children;
};

// The layer's data of a menu bar, or of one submenu's view of it (ISubmenu), which
// shares the bar's entries and owns no widget.
struct IMenuData : IWindowData {
    explicit IMenuData(unsigned long id) : IWindowData(id) {}

    FrameData* frame = nullptr;
    std::vector<MenuEntry> ownEntries;          // the bar's tree
    std::vector<MenuEntry>* entries = nullptr;  // the items this menu addresses
    QMenuBar* bar = nullptr;
    std::vector<QMenu*> menus;  // every popup of the bar
    std::unordered_map<QAction*, MenuEntry*> entryOfAction;

    std::optional<QColor> hiliteForeground, hiliteBackground;
    std::optional<QColor> disabledForeground, disabledBackground;

    // Depth first, each entry before its submenu; the first match; null for none.
    MenuEntry* find(unsigned long id) const;
    void applyColors() override;
    // The entry was chosen: keep its check mark as it was and issue its command.
    void choose(MenuEntry& entry);
    // The handlers' object for a submenu view (ISubmenu's constructor is the layer's).
    static class ISubmenu* makeSubmenu(IMenuData* view);
};
