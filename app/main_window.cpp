#include "app/main_window.h"

#include "app/globals.h"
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
