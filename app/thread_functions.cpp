/*
 * Runs each worker body inside one common guard that brings the menus back when the body throws.
 * The run methods only choose the body; runWorker catches what escapes it, and reportFailure turns
 * that into a box. A body that returns normally has enabled the menus itself.
 */
#include "app/thread_functions.h"

#include <exception>
#include <new>

#include "app/exception_reporter.h"
#include "app/main_window.h"
#include "app/memory_shortage_box.h"
#include "app/set_menus_enabled.h"
#include "app/workers.h"
#include "platform/base/iexception.h"

namespace {

using WorkerBody = void (*)(MainWindow* frame, unsigned long eventId);

// Says why the work ended.
void reportFailure(MainWindow& frame, std::exception_ptr failure) {
    try {
        // Thrown again only to sort it by type; the first matching handler wins, so IOutOfMemory
        // must stand before IException.
        std::rethrow_exception(failure);
    } catch (const IOutOfMemory&) {
        showMemoryShortage(frame);
    } catch (const std::bad_alloc&) {
        showMemoryShortage(frame);
    } catch (const IException& exception) {
        showReportedException(frame, exception);
    } catch (const std::exception& exception) {
        showReportedException(frame, IException(exception.what()));
    } catch (...) {
        showReportedException(frame, IException("The work ended by an unknown error."));
    }
}

// When even the box fails, the menus still come back, and the thread layer reports what
// the box met.
void runWorker(WorkerBody body, MainWindow* frame, unsigned long eventId) {
    try {
        body(frame, eventId);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        try {
            reportFailure(*frame, failure);
        } catch (...) {
            // The bare throw after this passes on the exception the box raised, not the one kept
            // in failure.
            setMenusEnabled(*frame, 1);
            throw;
        }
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
