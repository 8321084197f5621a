#include "app/main_window.h"

#include "app/check_file_access.h"
#include "app/globals.h"
#include "app/program_end.h"
#include "app/set_menus_enabled.h"
#include "app/settings_profile.h"
#include "resources/resource_ids.h"

namespace {

IFrameWindow::Style frameStyle() {
    return IFrameWindow::defaultStyle() | IFrameWindow::titleBar | IFrameWindow::systemMenu;
}

}  // namespace

MainWindow::MainWindow(unsigned long id)
    : IFrameWindow(IResourceId(id), frameStyle()),
      view(viewWindowId, this, this),
      title(this, IResourceId(strTitleAtStart), IResourceId(0), 0),
      menuBar(IResourceId(id), this),
      infoArea(this, 0),
      exceptionReporter(this) {
    installExceptionReporter();
    setIcon(IResourceId(IWindow::id()));
    setClient(&view);
    ICommandHandler::handleEventsFor(this);
    IMenuHandler::handleEventsFor(this);
    disableFileCommands();
    loadSettingsProfile();
    convertCommandLineFile();
    turnOnWordWrap();
    setCheckMarksFromFlags();
    view.setFocus();
    show(true);
}

// The members go in the reverse order of their declaration; the reporter first, and it
// uninstalls itself on the way.
MainWindow::~MainWindow() = default;

// Every command of the menus and the accelerator table arrives here, on the GUI thread.
// After a conversion failed inside the engine (or while one runs) only Exit still works: a
// conversion leaves conversionBusy set after an access error, and its files and the view may
// be half written, so the program only ends.
bool MainWindow::command(ICommandEvent& event) {
    const unsigned long id = event.commandId();
    if (conversionBusy != 0 && id != cmdExit)
        abortProgram("Uknown error - will abort");

    // One line a command, so the switch reads as the table of the program's commands.
    // clang-format off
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
    case cmdExit: exitProgram();
    case cmdTranslateQuotes: return toggleOption(cmdTranslateQuotes, QUOTES);
    case cmdOnlyHttp: return toggleOption(cmdOnlyHttp, HTTP);
    case cmdLeaveSpaces: return leaveSpacesInFileNames();
    case cmdReplaceSpaces: return replaceSpacesInFileNames();
    case cmdIdlePriority: return toggleOption(cmdIdlePriority, idleFlag);
    case cmdUseSavePath: return toggleOption(cmdUseSavePath, UseSaveDir);
    case cmdIgnoreBreaks:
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
    case cmdEnterSavePath: enterDefaultDirectory(0); return true;
    case cmdEnterLoadPath: enterDefaultDirectory(1); return true;
    case cmdEnterSaveExtent: enterDefaultExtent(); return true;
    default: return false;  // left to the platform
    }
    // clang-format on
}

void MainWindow::installExceptionReporter() {
    IWindow::setExceptionFunction(&exceptionReporter);
}

// Nothing to reload, save or print yet; the end of the first worker enables them.
void MainWindow::disableFileCommands() {
    for (unsigned long item : {cmdReloadRaw, cmdReload, cmdSaveAs, cmdSaveNoPrompt, cmdPrint})
        menuBar.disableItem(item);
}

// The profile's options are in force before the command-line conversion starts. Without a
// profile the frame keeps the desktop's placement.
void MainWindow::loadSettingsProfile() {
    if (locateIniFile() == accessMissing)
        return;
    loadSettings(*this);
    sizeTo(ISize(Xsize, Ysize));
    moveTo(IPoint(Xpoint, Ypoint));
}

// The worker's first window call waits for the message loop, so the rest of the
// constructor runs first; item 1055 is not checked yet, so this conversion runs at normal
// priority.
void MainWindow::convertCommandLineFile() {
    if (commandLineFile == 1)
        reloadAndStrip();
}

// Word wrap is on at every start; the profile does not hold it.
void MainWindow::turnOnWordWrap() {
    menuBar.checkItem(cmdWordWrap, true);
    view.enableWordWrap(true);
}
