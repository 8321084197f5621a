/*
 * Builds the main window's menu as nested constant tables that end in one exported resource. The
 * order of the arrays matters: menuSubmenu takes its child array by reference and reads the length
 * from the array's type, so a child has to be defined before the table that opens it. Parents keep
 * only pointers to their children, which stay valid because the arrays have static storage.
 * Choosing a plain item issues its id as a command, and the same id finds its help line in the
 * string table.
 */
#include <iterator>

#include "resources/program_resources.h"
#include "resources/resource_ids.h"

// The main window's menu bar. The option items carry noDismiss so that several options
// can be set in one visit to their menu.

namespace {

// The part after the TAB is only shown. The key itself comes from mainAcceleratorTable, where
// Alt+F is listed as 'f' and 'F' for cmdOpenFile, so a changed shortcut has to be changed in both
// tables.
constexpr IMenuItemResource fileMenu[] = {
    menuItem(cmdOpenFile, "Open ~File\tALT+F"),
    menuSeparator(),
    menuItem(cmdReload, "~Reload Source File\tALT+R"),
    menuItem(cmdReloadRaw, "Reload Source File As Raw ~HTML\tCTRL+R"),
    menuSeparator(),
    menuItem(cmdSaveAs, "~Save As\tALT+S"),
    menuItem(cmdSaveNoPrompt, "Save - No Prompt\tCTRL+S"),
    menuSeparator(),
    menuItem(cmdPrint, "~Print On Default Printer\tALT+P"),
    menuSeparator(),
    menuItem(cmdExit, "E~xit\tALT+X"),
};

// Cut, Copy and Paste show the view's own keys; the accelerator table has none for them.
constexpr IMenuItemResource editMenu[] = {
    menuItem(cmdCut, "Cu~t\tShift+Delete"),
    menuItem(cmdCopy, "~Copy\tCtrl+Insert"),
    menuItem(cmdPaste, "~Paste\tShift+Insert"),
    menuItem(cmdSelectAll, "Select ~All\tCtrl+/"),
    menuSeparator(),
    menuItem(cmdUndo, "~Undo Change\tALT+U"),
};

constexpr IMenuItemResource displayOptionsMenu[] = {
    menuItem(cmdFont, "~Font..."),
    menuItem(cmdDefaultColors, "~Reset to default colors"),
    menuSeparator(),
    menuItem(cmdWordWrap, "~Word Wrap"),
};

// No entry here sets the checked bit, so the table does not tell which options are on at the
// start.
constexpr IMenuItemResource urlSettingsMenu[] = {
    menuItem(cmdAddUrls, "Add URLs", noDismiss),
    menuItem(cmdLeaveUrls, "Leave URLs", noDismiss),
    menuItem(cmdOnlyHttp, "Only http type", noDismiss),
};

constexpr IMenuItemResource stripOptionsMenu[] = {
    menuItem(cmdIgnoreBreaks, "Ignore <BR>", noDismiss),
    menuItem(cmdIgnoreLineEnds, "Ignore cr-lf", noDismiss),
    menuItem(cmdTranslateQuotes, "Translate quotes", noDismiss),
};

constexpr IMenuItemResource externalEditorMenu[] = {
    menuItem(cmdUseTmp2File, "Use __TMP2__ File", noDismiss),
    menuItem(cmdUseClipboard, "Use Clipboard", noDismiss),
};

// The "Enter" entries lack noDismiss and so close the menu when chosen; the others leave it open.
constexpr IMenuItemResource filenameSettingsMenu[] = {
    menuItem(cmdReplaceSpaces, "Replace Space with Underscore Character", noDismiss),
    menuItem(cmdLeaveSpaces, "Leave Space in Filename", noDismiss),
    menuItem(cmdEnterSavePath, "Enter Default Save Path"),
    menuItem(cmdUseSavePath, "Enable Use of Default Save Path", noDismiss),
    menuItem(cmdEnterLoadPath, "Enter Default Load Path"),
    menuItem(cmdUseLoadPath, "Enable Use of Default Load Path", noDismiss),
    menuItem(cmdEnterSaveExtent, "Enter Default Save Extent"),
};

// Two separators in a row between each group and the next.
constexpr IMenuItemResource optionsMenu[] = {
    menuSubmenu(cmdDisplayOptionsMenu, "Display ~Options", displayOptionsMenu),
    menuSeparator(),
    menuSeparator(),
    menuSubmenu(cmdUrlSettingsMenu, "~URL Settings", urlSettingsMenu),
    menuSeparator(),
    menuSeparator(),
    menuSubmenu(cmdStripOptionsMenu, "~Strip Options", stripOptionsMenu),
    menuSeparator(),
    menuSeparator(),
    menuSubmenu(cmdExternalEditorMenu, "~External Editor Settings", externalEditorMenu),
    menuSeparator(),
    menuSeparator(),
    menuSubmenu(cmdFilenameSettingsMenu, "~Filename Settings", filenameSettingsMenu),
    menuSeparator(),
    menuSeparator(),
    menuItem(cmdIdlePriority, "Use idle time priority", noDismiss),
    menuSeparator(),
    menuSeparator(),
    menuItem(cmdSaveSettings, "Save Settings"),
};

// cmdExit stands three times in the menu tree: in the File menu, as the id of the bar's Exit
// submenu, and here. A search by that id can meet any of them.
constexpr IMenuItemResource exitMenu[] = {
    menuItem(cmdExit, "E~xit\tALT+X"),
    menuItem(cmdExitToWordProcessor, "Exit to ~Word Processor\tALT+W"),
};

// Child counts follow the arrays: fileMenu gives 11, its separators included. About is a submenu
// with null children and count 0, so a walk over children must go by the count.
constexpr IMenuItemResource menuBar[] = {
    menuSubmenu(cmdFileMenu, "Fi~le", fileMenu),
    menuSubmenu(cmdEditMenu, "~Edit", editMenu),
    menuSubmenu(cmdOptionsMenu, "~Options", optionsMenu),
    menuSubmenu(cmdExit, "E~xit", exitMenu),
    menuEmptySubmenu(cmdAbout, "~About"),
};

}  // namespace

// The count covers the top level only, here 5. The extern declaration in the included header gives
// this const object external linkage; without it the name would be local to this file.
const IMenuResource mainMenuResource = {mainWindowResource, menuBar, std::size(menuBar)};
