/*
 * Starts pthreads, counts those still at work, and lets the program ask them to stop and wait for
 * them. The constructor counts the new thread and hands the function object to runThreadFunction,
 * which runs it, drops the reference and then takes the thread off the count. The count, its mutex
 * and its condition variable belong to no single IThread, so waitForRunningThreads also covers
 * threads whose IThread is already destroyed. requestStop interrupts nothing: it sets a flag that
 * the thread functions have to read themselves.
 */
#include "platform/thread/ithread.h"

#include <sched.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/base/iexception.h"

namespace {

std::mutex runningMutex;
std::condition_variable runningChanged;
unsigned long running = 0;
// Set on the threads started here; it lets waitForRunningThreads refuse a wait that could not end,
// because the caller itself is counted.
thread_local bool insideThreadFunction = false;
// Set when the program is ending; see IThread::requestStop.
std::atomic<bool> stopWanted{false};

void threadStarting() {
    std::lock_guard<std::mutex> lock(runningMutex);
    ++running;
}

void threadFinished() {
    std::lock_guard<std::mutex> lock(runningMutex);
    --running;
    runningChanged.notify_all();
}

// An escaping exception would end the whole process; it ends this thread only, but never
// without a word: the thread has no window to show it in, so it goes to standard error.
void reportEscapedException() {
    try {
        // Rethrows the exception being handled, so this function may only be called from inside a
        // catch block; elsewhere a bare throw terminates the process.
        throw;
    } catch (const IException& exception) {
        std::fprintf(stderr, "delacer: a thread ended by %s: %s\n", exception.name(),
                     exception.what());
    } catch (const std::exception& exception) {
        std::fprintf(stderr, "delacer: a thread ended by an exception: %s\n", exception.what());
    } catch (...) {
        std::fprintf(stderr, "delacer: a thread ended by an unknown exception\n");
    }
}

void* runThreadFunction(void* argument) {
    auto* function = static_cast<IThreadFn*>(argument);
    insideThreadFunction = true;
    // Linux allows a thread name 15 characters; this one has 14.
    pthread_setname_np(pthread_self(), "delacer-worker");
    try {
        function->run();
    } catch (...) {
        reportEscapedException();
    }
    // The reference goes before the count drops, so a function object destroyed here is gone
    // before a waiter can see zero.
    function->removeRef();
    threadFinished();
    return nullptr;
}

bool onRunningGuiThread() {
    QCoreApplication* application = QCoreApplication::instance();
    return application && application->thread() == QThread::currentThread();
}

// The threads' window calls are events of this loop; a short poll notices their end.
void waitKeepingEventLoop() {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop] {
        if (IThread::runningCount() == 0) {
            loop.quit();
        }
    });
    // The timer fires only once exec processes events, so quit cannot come too early, even when
    // the count is already zero.
    poll.start(10);
    loop.exec();
}

int policyOf(IPriorityClass priorityClass) {
    return priorityClass == IPriorityClass::idleTime ? SCHED_IDLE : SCHED_OTHER;
}

IPriorityClass classOf(int policy) {
    return policy == SCHED_IDLE ? IPriorityClass::idleTime : IPriorityClass::regular;
}

std::string systemError(const char* what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

}  // namespace

IThread::IThread(const IReference<IThreadFn>& function, bool autoInitGUI)
    : handle_(), autoInitGUI_(autoInitGUI) {
    if (!function.valid()) {
        throw IInvalidParameter("The thread has no function to run.");
    }
    function->addRef();
    // Counted before pthread_create: a short run could otherwise finish first and take the
    // unsigned count from 0 to its largest value.
    threadStarting();
    int error = pthread_create(&handle_, nullptr, runThreadFunction, function.get());
    if (error != 0) {
        // No thread exists to undo the two steps above, and the destructor does not run when the
        // constructor throws.
        threadFinished();
        function->removeRef();
        throw IResourceExhausted(systemError("A thread could not be started", error).c_str());
    }
}

IThread::~IThread() {
    pthread_detach(handle_);
}

bool IThread::defaultAutoInitGUI() {
    return true;
}

IThread& IThread::setPriority(IPriorityClass priorityClass, unsigned long /*level*/) {
    sched_param parameters{};
    // Linux accepts only priority 0 for SCHED_OTHER and SCHED_IDLE.
    parameters.sched_priority = 0;
    int error = pthread_setschedparam(handle_, policyOf(priorityClass), &parameters);
    if (error != 0 && error != ESRCH) {
        throw IAccessError(systemError("The thread priority could not be set", error).c_str());
    }
    return *this;
}

IPriorityClass IThread::priorityClass() const {
    int policy = SCHED_OTHER;
    sched_param parameters{};
    if (pthread_getschedparam(handle_, &policy, &parameters) != 0) {
        return IPriorityClass::regular;
    }
    return classOf(policy);
}

IPriorityClass IThread::currentPriorityClass() {
    int policy = SCHED_OTHER;
    sched_param parameters{};
    pthread_getschedparam(pthread_self(), &policy, &parameters);
    return classOf(policy);
}

unsigned long IThread::runningCount() {
    std::lock_guard<std::mutex> lock(runningMutex);
    return running;
}

void IThread::waitForRunningThreads() {
    if (insideThreadFunction) {
        throw IInvalidRequest("A thread cannot wait for the threads, itself among them.");
    }
    if (runningCount() == 0) {
        return;
    }
    if (onRunningGuiThread()) {
        waitKeepingEventLoop();
        return;
    }
    std::unique_lock<std::mutex> lock(runningMutex);
    // Reads the count directly, since runningCount would lock the same non-recursive mutex again.
    runningChanged.wait(lock, [] { return running == 0; });
}

void IThread::requestStop() {
    // Relaxed order is enough because the flag announces no other data.
    stopWanted.store(true, std::memory_order_relaxed);
}

bool IThread::stopRequested() {
    return stopWanted.load(std::memory_order_relaxed);
}

const std::atomic<bool>& IThread::stopFlag() {
    return stopWanted;
}
