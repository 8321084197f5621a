/*
 * Turns a command id into one call on the main window, and returns true when a case took it or
 * false to leave it to the platform. The busy check runs first, then the switch. Option cases hand
 * the menu item's id and its global flag to a toggle helper and pass on that helper's result. The
 * two exit cases never return normally.
 */
#include "app/globals.h"
#include "app/main_window.h"
#include "app/set_menus_enabled.h"
#include "app/settings_profile.h"
#include "resources/resource_ids.h"

// Every command of the menus and the accelerator table arrives here, on the GUI thread.
// After a conversion failed inside the engine (or while one runs) only Exit still works.
bool MainWindow::command(ICommandEvent& event) {
    const unsigned long id = event.commandId();
    // Tested ahead of the switch, so while the flag is 1 even an id without a case ends the
    // program: cmdCopy does, while cmdExit goes on to exitProgram.
    if (conversionBusy != 0 && id != cmdExit)
        abortAfterFailedConversion();

    switch (id) {
    case cmdOpenFile: openFile(); return true;
    case cmdReload: reloadAndStrip(); return true;
    case cmdReloadRaw: reloadRaw(); return true;
    case cmdSaveAs: setMenusEnabled(*this, 0); saveAs(); return true;
    case cmdSaveNoPrompt: setMenusEnabled(*this, 0); saveNoPrompt(); return true;
    case cmdAddUrls: return toggleOption(cmdAddUrls, AddUrl);
    case cmdLeaveUrls: return toggleOption(cmdLeaveUrls, MixUrl);
    case cmdUseClipboard: return toggleOption(cmdUseClipboard, ToClipboard);
    case cmdUseTmp2File: return toggleOption(cmdUseTmp2File, SaveTemp);
    // Needs no return or break: exitProgram is [[noreturn]], so control cannot fall into the next
    // case.
    case cmdExit: exitProgram();
    case cmdTranslateQuotes: return toggleOption(cmdTranslateQuotes, QUOTES);
    case cmdOnlyHttp: return toggleOption(cmdOnlyHttp, HTTP);
    case cmdLeaveSpaces: return leaveSpacesInFileNames();
    case cmdReplaceSpaces: return replaceSpacesInFileNames();
    case cmdIdlePriority: return toggleOption(cmdIdlePriority, idleFlag);
    case cmdUseSavePath: return toggleOption(cmdUseSavePath, UseSaveDir);
    case cmdIgnoreBreaks:
        // The chosen item and its flag come first, the pair it excludes second; the next case
        // passes the same pairs swapped.
        return toggleExclusiveOption(cmdIgnoreBreaks, NoBR, cmdIgnoreLineEnds, NoNL);
    case cmdIgnoreLineEnds:
        return toggleExclusiveOption(cmdIgnoreLineEnds, NoNL, cmdIgnoreBreaks, NoBR);
    case cmdUseLoadPath: return toggleOption(cmdUseLoadPath, UseLoadDir);
    case cmdPrint: printView(); return true;
    case cmdCopy: view.copy(); return true;
    case cmdCut: view.cut(); return true;
    case cmdPaste: pasteIntoView(); return true;
    case cmdSelectAll: selectAllText(); return true;
    case cmdUndo: view.undo(); return true;
    case cmdWordWrap: toggleWordWrap(); return true;
    case cmdDefaultColors: resetToDefaultColors(); return true;
    case cmdAbout: showAbout(); return true;
    case cmdExitToWordProcessor: exitToWordProcessor();
    case cmdConversionNote: appendConversionNote(); return true;
    case cmdSaveSettings: saveSettings(*this); return true;
    case cmdFont: chooseFont(); return true;
    // 0 edits Default; the 1 in the next case edits LoadDefault.
    case cmdEnterSavePath: enterDefaultDirectory(0); return true;
    case cmdEnterLoadPath: enterDefaultDirectory(1); return true;
    case cmdEnterSaveExtent: enterDefaultExtent(); return true;
    default: return false;  // left to the platform
    }
}
