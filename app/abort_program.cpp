/*
 * Blocks on the modal box until the user answers it, and only then calls endProgram, which waits
 * for running workers.
 */
#include "app/abort_program.h"

#include "app/end_program.h"
#include "platform/ui/imessage_box.h"
#include "platform/ui/iwindow.h"

void abortProgram(const char* text) {
    IMessageBox box(IWindow::desktopWindow());
    box.setTitle("Exception Caught");
    box.show(text, IMessageBox::okButton | IMessageBox::noIcon | IMessageBox::applicationModal,
             0);
    endProgram();
}
