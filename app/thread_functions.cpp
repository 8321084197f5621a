/*
 * Runs the three worker bodies under one guard, so an IException that leaves a body is reported
 * from the worker's thread, in the same words the window exception reporter uses, and does not
 * leave run.
 */
#include "app/thread_functions.h"

#include "app/exception_reporter.h"
#include "app/main_window.h"
#include "app/set_menus_enabled.h"
#include "app/workers.h"
#include "platform/base/iexception.h"
#include "platform/ui/imessage_box.h"

namespace {

using WorkerBody = void (*)(MainWindow* frame, unsigned long eventId);

void runWorker(WorkerBody body, MainWindow* frame, unsigned long eventId) {
    try {
        body(frame, eventId);
    } catch (const IException& exception) {
        IMessageBox box(frame);
        box.setTitle(reportedTitle(exception));
        box.show(reportedText(exception),
                 IMessageBox::okButton | IMessageBox::informationIcon |
                     IMessageBox::applicationModal | IMessageBox::moveable,
                 0);
        // The exception may have cut the body short before its own setMenusEnabled call; without
        // this one the menus would stay disabled after the box is answered. No end event is posted
        // here.
        setMenusEnabled(*frame, 1);
    }
}

}  // namespace

void SaveThreadFn::run() {
    runWorker(saveWorker, frame, eventId);
}

void RawLoadThreadFn::run() {
    runWorker(rawLoadWorker, frame, eventId);
}

void ConvertThreadFn::run() {
    runWorker(convertWorker, frame, eventId);
}
