#include "platform/ui/private/event_dispatch.h"

#include <QCoreApplication>

#include "platform/base/iexception.h"
#include "platform/ui/ievent.h"
#include "platform/ui/ihandler.h"
#include "platform/ui/iwindow.h"
#include "platform/ui/iwindow_exception_fn.h"
#include "platform/ui/private/window_data.h"

namespace {

std::exception_ptr unhandled;
bool loopRunning = false;

void throwOn(std::exception_ptr failure) {
    if (!unhandled)
        unhandled = failure;
    // Outside run() there is no loop to end (and telling Qt to quit then would end the
    // next modal box at once); run() throws the kept exception when it is called.
    if (loopRunning)
        QCoreApplication::exit(1);
}

}  // namespace

bool guardedCall(IEvent& event, const std::function<bool()>& call) {
    try {
        return call();
    } catch (IException& exception) {
        IWindowExceptionFn* function = IWindow::exceptionFunction();
        bool handled = false;
        if (function) {
            try {
                handled = function->handleException(exception, event);
            } catch (...) {
                throwOn(std::current_exception());
                return true;
            }
        }
        if (!handled)
            throwOn(std::current_exception());
        return true;
    } catch (...) {
        throwOn(std::current_exception());
        return true;
    }
}

bool dispatchEvent(IWindow* window, IEvent& event) {
    if (!window)
        return false;
    // The loop is ending with an exception: no handler runs any more before run() throws.
    if (unhandled)
        return true;
    // A handler may detach handlers while it runs: work on a copy.
    std::vector<IHandler*> handlers = window->data()->handlers;
    for (auto handler = handlers.rbegin(); handler != handlers.rend(); ++handler) {
        if (guardedCall(event, [&] { return (*handler)->dispatchHandlerEvent(event); }))
            return true;
        if (unhandled)
            return true;
    }
    return false;
}

std::exception_ptr takeUnhandledException() {
    std::exception_ptr failure = unhandled;
    unhandled = nullptr;
    return failure;
}

bool hasUnhandledException() {
    return static_cast<bool>(unhandled);
}

RunningEventLoop::RunningEventLoop() {
    loopRunning = true;
}
RunningEventLoop::~RunningEventLoop() {
    loopRunning = false;
}
