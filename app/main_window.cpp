#include "app/main_window.h"

#include "app/check_file_access.h"
#include "app/globals.h"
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
