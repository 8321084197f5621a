#include "app/end_program.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "app/result_file.h"
#include "app/start_external_editor.h"
#include "platform/base/iexception.h"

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
