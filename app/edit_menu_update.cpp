#include "app/main_window.h"
#include "platform/ui/iclipboard.h"
#include "resources/resource_ids.h"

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
