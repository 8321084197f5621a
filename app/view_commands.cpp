#include "app/main_window.h"
#include "app/set_menus_enabled.h"
#include "platform/ui/iapplication.h"
#include "platform/ui/iresource_library.h"
#include "resources/resource_ids.h"

// The commands on the text view and on the colours of the view and the menu bar.

// The text goes to the printer as it is, without page formatting. The export holds the GUI
// thread until `lp` has taken every byte; an empty view sends nothing, and a printer that
// cannot be reached is not reported.
void MainWindow::printView() {
    setMenusEnabled(*this, 0);
    view.exportToFile("PRN", IMultiLineEdit::cfText);
    setMenusEnabled(*this, 1);
}

// Pasted text can be saved under a name of the user's choice. Save - No Prompt and Print
// keep their state: they wait for a file converted or loaded.
void MainWindow::pasteIntoView() {
    view.paste();
    menuBar.enableItem(cmdSaveAs, true);
}

void MainWindow::selectAllText() {
    view.selectRange(IRange(0, view.textLength()));
}

// Not kept in the settings: every run starts with word wrap on.
void MainWindow::toggleWordWrap() {
    if (menuBar.isItemChecked(cmdWordWrap)) {
        menuBar.uncheckItem(cmdWordWrap);
        view.disableWordWrap();
    } else {
        menuBar.checkItem(cmdWordWrap, true);
        view.enableWordWrap(true);
    }
}

// The mark stays for the rest of the run; a later Save Settings stores the system's colours.
// Fonts stay as they are.
void MainWindow::resetToDefaultColors() {
    menuBar.checkItem(cmdDefaultColors, true);
    view.resetBackgroundColor();
    view.resetForegroundColor();
    menuBar.resetHiliteBackgroundColor();
    menuBar.resetHiliteForegroundColor();
    menuBar.resetDisabledBackgroundColor();
    menuBar.resetDisabledForegroundColor();
    menuBar.resetBackgroundColor();
    menuBar.resetForegroundColor();
}

// Ctrl+P: a line end, the note's line and a line end, then the program's title without one.
void MainWindow::appendConversionNote() {
    const IResourceLibrary& resources = IApplication::currentApplication().userResourceLibrary();
    view.appendText(resources.loadString(strConversionNote).c_str(), 0, IMultiLineEdit::noTran);
    view.appendText(resources.loadString(strProgramTitle).c_str(), 0, IMultiLineEdit::noTran);
}
