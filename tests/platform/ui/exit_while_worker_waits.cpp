// ICurrentApplication::exit ends the process with status 0 and runs the static
// destructors, also while a worker thread waits for a window call that the GUI thread
// will never carry out. Run by ctest, which checks the status and the printed marker.
#include <cstdio>
#include <thread>

#include "platform/ui/iapplication.h"
#include "platform/ui/imulti_line_edit.h"
#include "platform/ui/private/gui_thread.h"

namespace {

struct DestroyedAtExit {
    ~DestroyedAtExit() { std::printf("static destructors ran\n"); }
} destroyedAtExit;

}  // namespace

int main() {
    IMultiLineEdit view(101, nullptr, nullptr);
    std::thread worker([&] { view.appendText("never"); });
    worker.detach();
    waitForPendingGuiCalls(1);
    IApplication::currentApplication().exit();
}
