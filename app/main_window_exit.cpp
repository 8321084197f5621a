#include "app/globals.h"
#include "app/main_window.h"
#include "app/program_end.h"
#include "app/result_file.h"
#include "app/start_external_editor.h"
#include "platform/base/iexception.h"

// The Exit menu: Exit and Exit to Word Processor. Both end the program through endProgram
// (app/program_end.h).

// Exit: the last conversion's copy of the text goes, whatever the options say. A missing
// file is no error. A worker that still runs (Alt+X and F3 work during background work)
// finishes first, so it neither writes "__tmp2__" again nor stops halfway; a conversion of
// another program in this directory that holds the file is waited for as well.
void MainWindow::exitProgram() {
    waitForWorkers();
    removeResultFile();
    endProgram();
}

// Exit to Word Processor: the user's script dlc_cmd.cmd takes the text up from the clipboard
// ("Use Clipboard") or from "__tmp2__" ("Use __TMP2__ File"), which is deleted before the
// script starts unless that option keeps it. Whether the script could be run is not
// reported: the program ends either way. Like Exit, a running worker finishes first, so the
// view and "__tmp2__" are complete.
void MainWindow::exitToWordProcessor() {
    waitForWorkers();
    hide();
    if (ToClipboard != 0)
        copyWholeTextForHandOver();
    if (SaveTemp == 0)
        removeResultFile();
    startExternalEditor();
    endProgram();
}

// A failed copy (an empty view, a clipboard that refuses the text) stops the hand-over and
// the program goes on, so the window comes back before the reporter shows why.
void MainWindow::copyWholeTextForHandOver() {
    try {
        selectAllText();
        view.copy();
    } catch (const IException&) {
        show(true);
        throw;
    }
}
