#include "app/load_worker_end.h"
#include "app/main_window.h"
#include "app/workers.h"
#include "platform/base/iexception.h"

namespace {

// The view's import inserts nothing when it fails (a missing file, or one of fewer than
// 2 bytes). Running out of memory is no failure to load: it ends the worker with its box.
void loadUnconverted(MainWindow& frame) {
    try {
        frame.view.importFromFile(frame.currentFile, IMultiLineEdit::cfText);
        frame.sourceOpened = 1;
    } catch (const IOutOfMemory&) {
        throw;
    } catch (const IException&) {
        frame.sourceOpened = 0;
    }
}

}  // namespace

void rawLoadWorker(MainWindow* frame, unsigned long eventId) {
    frame->view.removeAll();
    if (!frame->currentFile.isEmpty())
        loadUnconverted(*frame);
    endLoadWorker(*frame, eventId);
}
