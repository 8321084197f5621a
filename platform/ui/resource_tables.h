#pragma once

#include <cstddef>

// The shapes of the program's resources: plain constant data, written as tables in
// resources/ and handed to the layer through an IResourceLibrary. Nothing here owns
// memory; every pointer refers to static data that lives as long as the program.

// ---- Menus ----------------------------------------------------------------------

enum class IMenuItemStyle {
    item,       // an entry that issues its id as a command
    submenu,    // an entry that opens `children` (which may be empty)
    separator,  // a line; issues nothing (its id is conventionally 0xFFFF)
};

// Attribute bits of a menu entry; combine with |.
enum IMenuItemAttribute : unsigned {
    noAttributes = 0,
    noDismiss = 1u << 0,  // choosing the entry leaves its menu open
    disabled = 1u << 1,   // starts disabled
    checked = 1u << 2,    // starts with a check mark
};

// One entry of a menu. `text` may hold "~" before the mnemonic character and a TAB
// before the accelerator text shown on the right. `children` is used by submenus only.
struct IMenuItemResource {
    unsigned long id;
    const char* text;
    IMenuItemStyle style;
    unsigned attributes;
    const IMenuItemResource* children;
    std::size_t childCount;
};

// A whole menu (a menu bar's top-level entries), addressed by its resource id.
struct IMenuResource {
    unsigned long id;
    const IMenuItemResource* items;
    std::size_t itemCount;
};

// Table-writing helpers, so that a menu reads like its outline.
constexpr IMenuItemResource menuItem(unsigned long id, const char* text,
                                     unsigned attributes = noAttributes) {
    return {id, text, IMenuItemStyle::item, attributes, nullptr, 0};
}
constexpr IMenuItemResource menuSeparator() {
    return {0xFFFF, "", IMenuItemStyle::separator, disabled, nullptr, 0};
}
template <std::size_t N>
constexpr IMenuItemResource menuSubmenu(unsigned long id, const char* text,
                                        const IMenuItemResource (&children)[N],
                                        unsigned attributes = noAttributes) {
    return {id, text, IMenuItemStyle::submenu, attributes, children, N};
}
// A submenu entry with no entries of its own.
constexpr IMenuItemResource menuEmptySubmenu(unsigned long id, const char* text,
                                             unsigned attributes = noAttributes) {
    return {id, text, IMenuItemStyle::submenu, attributes, nullptr, 0};
}

// ---- Accelerators ---------------------------------------------------------------

enum class IAcceleratorKind {
    character,   // `key` is a character code (e.g. 'x', 'X', '/', '\\')
    virtualKey,  // `key` is an IVirtualKey
};

// The virtual keys the tables use.
enum IVirtualKey : unsigned {
    vkF1 = 1,
    vkF2,
    vkF3,
    vkF4,
    vkF5,
    vkF6,
    vkF7,
    vkF8,
    vkF9,
    vkF10,
    vkF11,
    vkF12,
};

// Modifier bits of an accelerator; combine with |.
enum IAcceleratorModifier : unsigned {
    noModifier = 0,
    altKey = 1u << 0,
    ctrlKey = 1u << 1,
    shiftKey = 1u << 2,
};

// One key of an accelerator table and the command it issues. A character entry matches
// that exact character: a table that wants both letter cases lists both.
struct IAcceleratorEntry {
    IAcceleratorKind kind;
    unsigned key;
    unsigned modifiers;
    unsigned long command;
};

struct IAcceleratorTableResource {
    unsigned long id;
    const IAcceleratorEntry* entries;
    std::size_t entryCount;
};

// ---- Strings and icons ----------------------------------------------------------

struct IStringResource {
    unsigned long id;
    const char* text;  // bytes of code page 437/850, NUL-terminated
};

// An image built into the program: the bytes of a PNG (or any format Qt reads).
struct IIconResource {
    unsigned long id;
    const unsigned char* bytes;
    std::size_t size;
};

// ---- Dialog templates -----------------------------------------------------------

// A place and size in dialog units: x and width in quarters of the system font's average
// character width, y and height in eighths of its character height. (x, y) is the
// lower-left corner and y grows upward: a frame's place is relative to the desktop, a
// control's to its frame.
struct IDialogRectangle {
    int x;
    int y;
    int width;
    int height;
};

enum class IDialogControlKind {
    pushButton,  // issues its id as a command to the frame's command handlers
    staticText,  // a label, drawn from the top-left corner of its rectangle
    entryField,  // one line of text that scrolls sideways while it is typed
};

// Style bits of a dialog control; combine with |.
enum IDialogControlStyle : unsigned {
    noControlStyle = 0,
    controlVisible = 1u << 0,  // shown with its frame; without it the control starts hidden
    tabStop = 1u << 1,         // the Tab key stops here, in the template's order of controls
    defaultButton = 1u << 2,   // the push button that the Enter key presses
    entryMargin = 1u << 3,     // an entry field's border lies around its rectangle
};

struct IDialogControlResource {
    IDialogControlKind kind;
    unsigned long id;
    const char* text;  // bytes of code page 437/850
    IDialogRectangle place;
    unsigned style;
};

// Style bits of a dialog frame; combine with |. A dialog frame always has a dialog
// border: it cannot be resized, minimised or maximised.
enum IDialogFrameStyle : unsigned {
    noFrameStyle = 0,
    dialogTitleBar = 1u << 0,
    dialogSystemMenu = 1u << 1,  // with its Close entry (and the title bar's close button)
};

// A dialog template: a frame and its controls, in tab order.
struct IDialogResource {
    unsigned long id;
    const char* title;  // bytes of code page 437/850
    IDialogRectangle place;
    unsigned style;
    const IDialogControlResource* controls;
    std::size_t controlCount;
};

// Everything one resource library holds. Absent kinds have a null pointer and count 0.
struct IResourceTables {
    const IMenuResource* menus = nullptr;
    std::size_t menuCount = 0;
    const IAcceleratorTableResource* acceleratorTables = nullptr;
    std::size_t acceleratorTableCount = 0;
    const IStringResource* strings = nullptr;
    std::size_t stringCount = 0;
    const IIconResource* icons = nullptr;
    std::size_t iconCount = 0;
    const IDialogResource* dialogs = nullptr;
    std::size_t dialogCount = 0;
};
