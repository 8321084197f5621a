#include "app/end_program.h"
#include "app/main_window.h"

#include <cstdio>

// Exit: the last conversion's copy of the text goes, whatever the options say. A missing
// file is no error. A worker that still runs (Alt+X and F3 work during background work)
// finishes first, so it neither writes "__tmp2__" again nor stops halfway.
void MainWindow::exitProgram() {
    waitForWorkers();
    std::remove("__tmp2__");
    endProgram();
}
