#include "app/abort_program.h"
#include "app/main_window.h"

// The engine leaves conversionBusy set after an access error: its files and the view may
// be half written, so the program only ends.
void MainWindow::abortAfterFailedConversion() {
    abortProgram("Uknown error - will abort");
}
