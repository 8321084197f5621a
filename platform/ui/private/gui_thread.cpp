/*
 * Carries calls from worker threads to the GUI thread as Qt events posted to one receiver object,
 * and lets the workers wait for them. A waited call is a record owned by the caller: queueing
 * counts it and posts its address, the receiver runs it, stores what it threw and marks it done
 * under the shared mutex. One condition variable serves both those who wait for their own call and
 * those who wait for a number of calls. The receiver must exist before another thread queues
 * anything, so ensureGuiApplication has to run first.
 */
#include "platform/ui/private/gui_thread.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

#include "platform/ui/iapplication.h"

namespace {

// Never destroyed: the process may end (ICurrentApplication::exit) while workers still
// wait on them, and destroying a condition variable that has waiters blocks or worse.
std::mutex& callMutex = *new std::mutex;
std::condition_variable& callChanged = *new std::condition_variable;
std::size_t waitingCalls = 0;

// The event holds only this record's address, so the record must stay in place until `done` is
// seen under callMutex.
struct QueuedCall {
    const std::function<void()>* call;
    std::exception_ptr failure;
    bool done = false;
};

class CallEvent : public QEvent {
  public:
    static QEvent::Type kind() {
        static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    explicit CallEvent(QueuedCall* queued) : QEvent(kind()), queued(queued) {}
    QueuedCall* queued;
};

// Lives on the GUI thread; carries out the calls queued to it.
// A call queued without waiting for it.
class PostedCallEvent : public QEvent {
  public:
    static QEvent::Type kind() {
        static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }
    // The event owns the function, since the poster does not stay to keep it alive. These calls
    // are not counted in waitingCalls.
    explicit PostedCallEvent(std::function<void()> call) : QEvent(kind()), call(std::move(call)) {}
    std::function<void()> call;
};

class CallReceiver : public QObject {
  public:
    bool event(QEvent* event) override {
        if (event->type() == PostedCallEvent::kind()) {
            static_cast<PostedCallEvent*>(event)->call();
            return true;
        }
        if (event->type() != CallEvent::kind())
            return QObject::event(event);
        QueuedCall* queued = static_cast<CallEvent*>(event)->queued;
        try {
            (*queued->call)();
        } catch (...) {
            queued->failure = std::current_exception();
        }
        // The waiter may destroy the record as soon as it can see `done`, so nothing touches
        // `queued` after this lock is released.
        std::lock_guard<std::mutex> lock(callMutex);
        queued->done = true;
        --waitingCalls;
        // Wakes all: the waiters have different conditions, and a single wake-up could reach one
        // whose own is still false.
        callChanged.notify_all();
        return true;
    }
};

CallReceiver* receiver = nullptr;

}  // namespace

void ensureGuiApplication() {
    if (!QCoreApplication::instance()) {
        // QApplication keeps references to argc and argv for its whole life.
        static int argc = 1;
        static char name[] = "delacer";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
    // A QObject receives its events on the thread that created it, so this must run on the GUI
    // thread, also when the application already existed.
    if (!receiver)
        receiver = new CallReceiver;
}

bool isGuiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    // While there is no application each thread passes as the GUI thread; the first to make a call
    // then creates the application and becomes it.
    return !app || QThread::currentThread() == app->thread();
}

namespace {

void queue(QueuedCall& queued) {
    {
        std::lock_guard<std::mutex> lock(callMutex);
        // Counted before posting: the GUI thread may finish the call at once, and its decrement
        // would wrap a count of 0.
        ++waitingCalls;
        callChanged.notify_all();
    }
    QCoreApplication::postEvent(receiver, new CallEvent(&queued));
}

void waitFor(QueuedCall& queued) {
    std::unique_lock<std::mutex> lock(callMutex);
    callChanged.wait(lock, [&] { return queued.done; });
}

}  // namespace

void callOnGuiThread(const std::function<void()>& call) {
    if (isGuiThread()) {
        ensureGuiApplication();
        call();
        return;
    }
    QueuedCall queued{&call, nullptr};
    queue(queued);
    waitFor(queued);
    if (queued.failure)
        std::rethrow_exception(queued.failure);
}

struct GuiCall::State {
    std::function<void()> call;
    QueuedCall queued;
    bool waited = false;
};

GuiCall::GuiCall(std::function<void()> call) : state_(new State{std::move(call), {}}) {
    // Set only now, when the state has its final address on the heap.
    state_->queued.call = &state_->call;
    if (isGuiThread()) {
        ensureGuiApplication();
        try {
            state_->call();
        } catch (...) {
            state_->queued.failure = std::current_exception();
        }
        state_->queued.done = true;
        return;
    }
    queue(state_->queued);
}

GuiCall::~GuiCall() {
    if (!state_->waited)
        waitFor(state_->queued);
}

void GuiCall::wait() {
    waitFor(state_->queued);
    // Set before the rethrow, so that the destructor does not wait again; the failure is cleared
    // as it is thrown, so a second wait() returns quietly.
    state_->waited = true;
    if (state_->queued.failure)
        std::rethrow_exception(std::exchange(state_->queued.failure, nullptr));
}

void postToGuiThread(std::function<void()> call) {
    QCoreApplication::postEvent(receiver, new PostedCallEvent(std::move(call)));
}

std::size_t pendingGuiCalls() {
    std::lock_guard<std::mutex> lock(callMutex);
    // A call that is being carried out still counts: with one running and one queued this gives 2.
    return waitingCalls;
}

void waitForPendingGuiCalls(std::size_t count) {
    std::unique_lock<std::mutex> lock(callMutex);
    callChanged.wait(lock, [&] { return waitingCalls >= count; });
}
