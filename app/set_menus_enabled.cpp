#include "app/set_menus_enabled.h"

#include "app/main_window.h"
#include "resources/resource_ids.h"

namespace {

// cmdExit finds the File menu's Exit item, the first entry with that id: the Exit menu of
// the bar stays reachable during background work, so the user can always leave.
constexpr unsigned long switchedItems[] = {
    cmdFileMenu, cmdEditMenu, cmdOptionsMenu, cmdAbout,        cmdExit,  cmdOpenFile,
    cmdSaveAs,   cmdReload,   cmdReloadRaw,   cmdSaveNoPrompt, cmdPrint,
};

}  // namespace

int setMenusEnabled(MainWindow& window, int enable) {
    for (unsigned long item : switchedItems) window.menuBar.enableItem(item, enable != 0);
    return enable;
}
