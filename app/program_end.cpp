#include "app/program_end.h"

#include "platform/thread/ithread.h"
#include "platform/ui/iapplication.h"
#include "platform/ui/imessage_box.h"
#include "platform/ui/iwindow.h"

void endProgram() {
    waitForWorkers();
    IApplication::currentApplication().exit();
}

void waitForWorkers() {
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
