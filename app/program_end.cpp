#include "app/program_end.h"

#include "platform/thread/ithread.h"
#include "platform/ui/iapplication.h"
#include "platform/ui/imessage_box.h"
#include "platform/ui/iwindow.h"

void endProgram() {
    waitForWorkers();
    IApplication::currentApplication().exit();
}

// Every caller is on its way out of the program: a running worker stops at its next step
// instead of finishing a page that nobody will see.
void waitForWorkers() {
    IThread::requestStop();
    IThread::waitForRunningThreads();
}

void abortProgram(const char* text) {
    showExceptionCaughtBox(text);
    endProgram();
}

void showExceptionCaughtBox(const char* text) {
    IMessageBox box(IWindow::desktopWindow());
    box.setTitle("Exception Caught");
    box.show(text, IMessageBox::okButton | IMessageBox::noIcon | IMessageBox::applicationModal, 0);
}
