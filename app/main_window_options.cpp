#include <memory>

#include "app/directory_dialog.h"
#include "app/extent_dialog.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "platform/ui/ifont.h"
#include "platform/ui/ifont_dialog.h"
#include "resources/resource_ids.h"

// The Options menu: Display Options (Font, Reset to default colors, Word Wrap), the option
// items of the other submenus, the dialogs of the default directories and extension; Save
// Settings is saveSettings (app/settings_profile.h).
//
// A flag follows its item's check mark: a command decides by the mark the item had, not by
// the flag's former value.

namespace {

struct OptionItem {
    unsigned long item;
    int* flag;
};

// The single option items, in the order their marks are set at start.
const OptionItem optionItems[] = {
    {cmdIdlePriority, &idleFlag},  {cmdTranslateQuotes, &QUOTES},   {cmdOnlyHttp, &HTTP},
    {cmdIgnoreBreaks, &NoBR},      {cmdIgnoreLineEnds, &NoNL},      {cmdUseLoadPath, &UseLoadDir},
    {cmdUseSavePath, &UseSaveDir}, {cmdAddUrls, &AddUrl},           {cmdLeaveUrls, &MixUrl},
    {cmdUseTmp2File, &SaveTemp},   {cmdUseClipboard, &ToClipboard},
};

IString withoutTrailingWhiteSpace(IString value) {
    value.stripWithTest(IStringTest(isWhiteSpace), IStringEnum::trailing);
    return value;
}

// Trailing white space goes first, then the run of separators at the end: a directory is
// stored ending in exactly one '/', to which the save and open commands add a name.
IString asDirectory(const IString& value) {
    IString directory = withoutTrailingWhiteSpace(value);
    directory.stripCharacters("/", IStringEnum::trailing);
    directory += "/";
    return directory;
}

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

// Enter Default Save Path, Enter Default Load Path and Enter Default Save Extent. Each
// edits a copy of its program-wide string, so that the string changes once, after the
// dialog has ended, and only when it did not end with Cancel.

// which 0: the save directory (Default); otherwise the load directory (LoadDefault).
void MainWindow::enterDefaultDirectory(int which) {
    IString& directory = which == 0 ? Default : LoadDefault;
    IString value = directory;
    const auto dialog = std::make_unique<DirectoryDialog>(&value, this);
    dialog->showModally();
    if (dialog->result() != dlgCancel)
        directory = asDirectory(value);
}

// The extension is stored as typed, less its trailing white space; the save commands add
// the dot.
void MainWindow::enterDefaultExtent() {
    IString value = Extent;
    const auto dialog = std::make_unique<ExtentDialog>(&value, this);
    dialog->showModally();
    if (dialog->result() != dlgCancel)
        Extent = withoutTrailingWhiteSpace(value);
}

// Font: the font dialog starts from the view's font; OK gives the view the font chosen.
// The profile takes it only when the settings are saved.
void MainWindow::chooseFont() {
    IFont font(&view);
    IFontDialog::Settings settings(&font);
    settings.setTitle(IResourceId(strFontDialogTitle));
    const IFontDialog dialog(IWindow::desktopWindow(), this, IFontDialog::defaultStyle(), settings);
    if (dialog.pressedOK())
        view.setFont(font);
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
