#include "app/start_worker.h"

#include <memory>

#include "app/main_window.h"
#include "app/set_menus_enabled.h"
#include "platform/base/iexception.h"
#include "platform/thread/ireference.h"
#include "platform/thread/ithread.h"
#include "platform/ui/iapplication.h"
#include "resources/resource_ids.h"

namespace {

// The object's count is 1 (the starter's reference), 2 once the thread holds its own, and
// 1 again when the starter's reference ends here.
std::unique_ptr<IThread> startThread(MainWindow& window, IThreadFn* function) {
    try {
        IReference<IThreadFn> starter(function);
        return std::make_unique<IThread>(starter, IThread::defaultAutoInitGUI());
    } catch (const IException&) {
        setMenusEnabled(window, 1);
        throw;
    }
}

}  // namespace

void startWorker(MainWindow& window, IThreadFn* function) {
    std::unique_ptr<IThread> thread = startThread(window, function);
    if (window.menuBar.isItemChecked(cmdIdlePriority))
        thread->setPriority(IApplication::PriorityClass::idleTime, 0);
}
