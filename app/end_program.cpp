/*
 * Puts the wait in front of the exit; a caller that has already waited, as exitProgram has, may
 * still call endProgram.
 */
#include "app/end_program.h"

#include "platform/thread/ithread.h"
#include "platform/ui/iapplication.h"

void endProgram() {
    waitForWorkers();
    IApplication::currentApplication().exit();
}

void waitForWorkers() {
    IThread::waitForRunningThreads();
}
