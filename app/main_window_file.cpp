#include "app/globals.h"
#include "app/main_window.h"
#include "app/open_dialog_name.h"
#include "app/program_end.h"
#include "app/proposed_save_name.h"
#include "app/save_dialog_name.h"
#include "app/set_menus_enabled.h"
#include "app/start_worker.h"
#include "app/thread_functions.h"
#include "app/workers.h"
#include "platform/filedialog/ifile_dialog.h"
#include "resources/resource_ids.h"

// The File menu: Open File, the two reloads, Save As, Save - No Prompt and Print.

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

// Save As and Save - No Prompt. The command handler has disabled the menus before either
// runs; the save worker enables them at its end, and Save As itself when no name was
// confirmed. savePath changes only when a worker starts to write it.

namespace {

// A selection too long to give the name is not read at all.
SaveNameSources saveNameSources(const MainWindow& window) {
    SaveNameSources sources;
    sources.selectionLength = window.view.selectedTextLength();
    if (sources.selectionLength <= longestNamingSelection)
        sources.selection = window.view.selectedText();
    sources.currentFile = window.currentFile;
    sources.useUnderscore = UseUnderscore;
    sources.useSaveDir = UseSaveDir;
    sources.defaultDirectory = Default;
    sources.extent = Extent;
    return sources;
}

void startSaveWorker(MainWindow& window, const IString& path) {
    savePath = path;
    startWorker(window, new SaveThreadFn(&window, workerEndEvent));
}

}  // namespace

// The worker still asks before it replaces a file and reports a path it cannot write.
void MainWindow::saveNoPrompt() {
    startSaveWorker(*this, proposedSaveName(saveNameSources(*this)));
}

// Cancel, Esc or closing the dialog writes nothing and shows nothing.
void MainWindow::saveAs() {
    const IString proposal = proposedSaveName(saveNameSources(*this));
    IFileDialog::Settings settings;
    settings.setSaveAsDialog();
    settings.setFileName(saveDialogInitialName(proposal, Extent));
    IFileDialog dialog(IWindow::desktopWindow(), this, settings, IFileDialog::defaultStyle());
    if (dialog.pressedOK() && dialog.systemReturnCode() == 0)
        startSaveWorker(*this, dialog.fileName(0));
    else
        setMenusEnabled(*this, 1);
}

// The text goes to the printer as it is, without page formatting. The export holds the GUI
// thread until `lp` has taken every byte; an empty view sends nothing, and a printer that
// cannot be reached is not reported.
void MainWindow::printView() {
    setMenusEnabled(*this, 0);
    view.exportToFile("PRN", IMultiLineEdit::cfText);
    setMenusEnabled(*this, 1);
}
