#include "app/globals.h"
#include "app/main_window.h"
#include "resources/resource_ids.h"

// The option items of the menus. A flag follows its item's check mark: a command decides
// by the mark the item had, not by the flag's former value.

namespace {

struct OptionItem {
    unsigned long item;
    int* flag;
};

// The single option items, in the order their marks are set at start.
const OptionItem optionItems[] = {
    {cmdIdlePriority, &idleFlag},
    {cmdTranslateQuotes, &QUOTES},
    {cmdOnlyHttp, &HTTP},
    {cmdIgnoreBreaks, &NoBR},
    {cmdIgnoreLineEnds, &NoNL},
    {cmdUseLoadPath, &UseLoadDir},
    {cmdUseSavePath, &UseSaveDir},
    {cmdAddUrls, &AddUrl},
    {cmdLeaveUrls, &MixUrl},
    {cmdUseTmp2File, &SaveTemp},
    {cmdUseClipboard, &ToClipboard},
};

}  // namespace

// Marks only, never removes one: the menu resource starts with every item unchecked.
void MainWindow::setCheckMarksFromFlags() {
    for (const OptionItem& option : optionItems)
        if (*option.flag != 0)
            menuBar.checkItem(option.item, true);
    menuBar.checkItem(UseUnderscore != 0 ? cmdReplaceSpaces : cmdLeaveSpaces, true);
}

bool MainWindow::toggleOption(unsigned long itemId, int& flag) {
    if (menuBar.isItemChecked(itemId)) {
        menuBar.uncheckItem(itemId);
        flag = 0;
    } else {
        menuBar.checkItem(itemId, true);
        flag = 1;
    }
    return true;
}

// "Ignore <BR>" and "Ignore cr-lf" exclude each other: turning one on turns the other off;
// turning one off leaves the other as it is.
bool MainWindow::toggleExclusiveOption(unsigned long itemId, int& flag, unsigned long otherItemId,
                                       int& otherFlag) {
    toggleOption(itemId, flag);
    if (flag != 0 && otherFlag != 0) {
        menuBar.uncheckItem(otherItemId);
        otherFlag = 0;
    }
    return true;
}

// "Leave Space in Filename" and "Replace Space with Underscore Character" are one setting
// shown by two items. Choosing either one switches the setting, even the one already
// checked, so each decides by its own mark.
bool MainWindow::leaveSpacesInFileNames() {
    useUnderscoresInFileNames(menuBar.isItemChecked(cmdLeaveSpaces));
    return true;
}

bool MainWindow::replaceSpacesInFileNames() {
    useUnderscoresInFileNames(!menuBar.isItemChecked(cmdReplaceSpaces));
    return true;
}

void MainWindow::useUnderscoresInFileNames(bool replace) {
    menuBar.checkItem(cmdLeaveSpaces, !replace);
    UseUnderscore = replace ? 1 : 0;
    menuBar.checkItem(cmdReplaceSpaces, replace);
}
