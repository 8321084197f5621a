#include "app/main_window.h"
#include "platform/ui/iapplication.h"
#include "platform/ui/iclipboard.h"
#include "platform/ui/iresource_library.h"
#include "resources/resource_ids.h"

// The Edit menu (Cut, Copy and Undo go to the view directly) and the conversion note that
// Ctrl+P appends to the text.

// Cut, Copy and Paste are offered only when they have something to work on. Select All
// and Undo stay as they are.
bool MainWindow::menuShowing(IMenuEvent&, ISubmenu& submenu) {
    if (submenu.id() == cmdEditMenu)
        updateEditMenu();
    return false;
}

void MainWindow::updateEditMenu() {
    const bool selection = view.hasSelectedText();
    menuBar.enableItem(cmdCopy, selection);
    menuBar.enableItem(cmdCut, selection);
    menuBar.enableItem(cmdPaste, clipboardHasTextFormat());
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

// Ctrl+P: a line end, the note's line and a line end, then the program's title without one.
void MainWindow::appendConversionNote() {
    const IResourceLibrary& resources = IApplication::currentApplication().userResourceLibrary();
    view.appendText(resources.loadString(strConversionNote).c_str(), 0, IMultiLineEdit::noTran);
    view.appendText(resources.loadString(strProgramTitle).c_str(), 0, IMultiLineEdit::noTran);
}
