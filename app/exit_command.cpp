#include "app/main_window.h"
#include "platform/ui/iapplication.h"

#include <cstdio>

// Exit: the last conversion's copy of the text goes, whatever the options say. A missing
// file is no error.
void MainWindow::exitProgram() {
    std::remove("__tmp2__");
    IApplication::currentApplication().exit();
}
