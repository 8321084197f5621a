#include "app/end_program.h"
#include "app/main_window.h"
#include "app/result_file.h"

// Exit: the last conversion's copy of the text goes, whatever the options say. A missing
// file is no error. A worker that still runs (Alt+X and F3 work during background work)
// finishes first, so it neither writes "__tmp2__" again nor stops halfway; a conversion of
// another program in this directory that holds the file is waited for as well.
void MainWindow::exitProgram() {
    waitForWorkers();
    removeResultFile();
    endProgram();
}
