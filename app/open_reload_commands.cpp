#include "app/abort_program.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "app/open_dialog_name.h"
#include "app/set_menus_enabled.h"
#include "app/start_worker.h"
#include "app/thread_functions.h"
#include "app/workers.h"
#include "platform/filedialog/ifile_dialog.h"
#include "resources/resource_ids.h"

// Open File: choose an HTML file and convert it. Cancel changes nothing.
void MainWindow::openFile() {
    IFileDialog::Settings settings;
    settings.setOpenDialog();
    settings.setFileName(openDialogInitialName(currentFile, UseLoadDir, LoadDefault));
    IFileDialog dialog(IWindow::desktopWindow(), this, settings, IFileDialog::defaultStyle());
    if (!dialog.pressedOK())
        return;
    currentFile = dialog.fileName(0);
    sourceFileName = currentFile;
    reloadAndStrip();
}

// Converts the last file chosen or named on the command line with the options now in force.
void MainWindow::reloadAndStrip() {
    currentFile = sourceFileName;
    showFileInTitle();
    if (conversionBusy != 0)
        abortProgram("Uknown error - program will abort");
    if (currentFile.isEmpty())
        return;
    setMenusEnabled(*this, 0);
    startWorker(*this, new ConvertThreadFn(this, workerEndEvent));
}

// Loads the current file as it is, markup included.
void MainWindow::reloadRaw() {
    showFileInTitle();
    if (currentFile.isEmpty())
        return;
    setMenusEnabled(*this, 0);
    startWorker(*this, new RawLoadThreadFn(this, workerEndEvent));
}

void MainWindow::showFileInTitle() {
    title.setObjectText(currentFile);
    title.setViewText(IResourceId(strProgramTitle));
}
