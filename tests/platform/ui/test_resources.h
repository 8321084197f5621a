/*
 * Defines resource tables as constant arrays and, through install(), gives them to the current
 * application as its user resource library. The tables are tied together by id alone: a menu item,
 * its accelerators and its help string carry the same number, and frameId selects the menu bar,
 * accelerator table and icon of a frame. Call install() before creating windows or texts that look
 * up these ids.
 */
#pragma once

// A small menu bar, accelerator table and string table for the window tests, shaped
// like the program's: an item and a top-level submenu share one id, an option submenu
// has no-dismiss items, and the last entry is an empty submenu.
#include <iterator>

#include "platform/ui/iapplication.h"
#include "platform/ui/iresource_library.h"
#include "platform/ui/resource_tables.h"

namespace test_resources {

// Also the id of the string "Object", so a frame's id and a title text share this number.
constexpr unsigned long frameId = 100;

// The text after the tab is only a label; the key itself works through the entry with the same id
// in accelerators.
inline constexpr IMenuItemResource fileMenu[] = {
    menuItem(1001, "~Open\tALT+F"),
    menuSeparator(),
    menuItem(1030, "File E~xit\tALT+X"),
};
inline constexpr IMenuItemResource optionItems[] = {
    menuItem(1023, "Stay Open A", noDismiss),
    menuItem(1024, "Stay Open B", noDismiss),
    menuItem(1021, "Closes"),
};
// The & is an ordinary character here, since ~ marks the mnemonic, whereas Qt menus would take a
// single & as the marker.
inline constexpr IMenuItemResource optionsMenu[] = {
    menuSubmenu(1025, "~Settings", optionItems),
    menuSeparator(),
    menuItem(1045, "Save & Go"),
};
// Id 1030 occurs three times: in the file menu, here, and on the submenu that holds these items.
inline constexpr IMenuItemResource exitMenu[] = {
    menuItem(1030, "Inner E~xit\tALT+X"),
    menuItem(1050, "Exit ~Elsewhere"),
};
inline constexpr IMenuItemResource menuBar[] = {
    menuSubmenu(1000, "Fi~le", fileMenu),
    menuSubmenu(1020, "~Options", optionsMenu),
    menuSubmenu(1030, "E~xit", exitMenu),
    menuEmptySubmenu(1040, "~About"),
};
inline constexpr IMenuResource menus[] = {{frameId, menuBar, std::size(menuBar)}};

// Letters are listed in both cases because 'x' and 'X' are separate characters. Several entries
// may lead to one id, as Alt+X and F3 do for 1030, and 1065, 1014 and 1015 have no menu item.
inline constexpr IAcceleratorEntry accelerators[] = {
    {IAcceleratorKind::character, 'x', altKey, 1030},
    {IAcceleratorKind::character, 'X', altKey, 1030},
    {IAcceleratorKind::virtualKey, vkF3, noModifier, 1030},
    {IAcceleratorKind::character, 'f', altKey, 1001},
    {IAcceleratorKind::character, 'F', altKey, 1001},
    {IAcceleratorKind::character, 'a', altKey, 1040},
    {IAcceleratorKind::character, 'A', altKey, 1040},
    {IAcceleratorKind::character, 'p', ctrlKey, 1065},
    {IAcceleratorKind::character, 'P', ctrlKey, 1065},
    {IAcceleratorKind::character, '/', ctrlKey, 1014},
    {IAcceleratorKind::character, '\\', ctrlKey, 1015},
};
inline constexpr IAcceleratorTableResource acceleratorTables[] = {
    {frameId, accelerators, std::size(accelerators)}};

// The leading blank belongs to the help text. Items such as 1024 and 1045 have no string, so a
// lookup for them finds nothing.
inline constexpr IStringResource strings[] = {
    {100, "Object"},      {1000, " File menu help"},
    {1001, " Open help"}, {1023, " Stay open help"},
    {1030, " Exit help"}, {1040, " About help"},
    {2002, "View"},
};

// PNG of one white pixel.
inline constexpr unsigned char pixel[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
    0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9C, 0x63, 0xF8, 0xFF, 0xFF, 0x3F, 0x00, 0x05, 0xFE, 0x02, 0xFE, 0x0D, 0xEF, 0x46,
    0xB8, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
inline constexpr IIconResource icons[] = {{frameId, pixel, sizeof pixel}};

// The tables hold pointers and counts, and the arrays have static storage, so they outlive the
// local variable.
inline void install() {
    IResourceTables tables;
    tables.menus = menus;
    tables.menuCount = std::size(menus);
    tables.acceleratorTables = acceleratorTables;
    tables.acceleratorTableCount = std::size(acceleratorTables);
    tables.strings = strings;
    tables.stringCount = std::size(strings);
    tables.icons = icons;
    tables.iconCount = std::size(icons);
    IApplication::currentApplication().setUserResourceLibrary(IResourceLibrary(tables));
}

}  // namespace test_resources
