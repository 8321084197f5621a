#include "platform/thread/ithread.h"

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <string>

#include "platform/base/iexception.h"

namespace {

void* runThreadFunction(void* argument) {
    auto* function = static_cast<IThreadFn*>(argument);
    pthread_setname_np(pthread_self(), "delacer-worker");
    try {
        function->run();
    } catch (...) {
        // An escaping exception would end the whole process; it ends this thread only.
    }
    function->removeRef();
    return nullptr;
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
    int error = pthread_create(&handle_, nullptr, runThreadFunction, function.get());
    if (error != 0) {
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
