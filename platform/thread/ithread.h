#pragma once

#include <pthread.h>

#include <atomic>

#include "platform/thread/ipriority_class.h"
#include "platform/thread/ireference.h"
#include "platform/thread/ithreadfn.h"

// One native thread running one IThreadFn. Constructing the IThread takes its own reference
// to the function object and starts the thread at once; the thread calls run and then drops
// that reference, so the object is destroyed on the thread when nobody else holds it.
// Destroying the IThread releases only this handle: the thread runs on and is never joined.
//
// Threads get the system's default stack (8 MB on Linux unless ulimit says otherwise), far
// more than the conversion's fixed working buffers of about 40 KB need.
//
// The handle is meant for the thread that created it; it is not itself thread-safe.
class IThread {
  public:
    // Raises IInvalidParameter for an empty reference and IResourceExhausted when no thread
    // can be started; the function object's count is then as it was before.
    //
    // autoInitGUI connects the thread to the window system. Here every window operation from
    // any thread is carried out by the GUI thread anyway, so the flag is only recorded.
    explicit IThread(const IReference<IThreadFn>& function,
                     bool autoInitGUI = defaultAutoInitGUI());
    ~IThread();

    IThread(const IThread&) = delete;
    IThread& operator=(const IThread&) = delete;

    // True: every process of this program is a window-system process.
    static bool defaultAutoInitGUI();

    // Moves the running thread into the class. The idle-time class has a single level, so
    // level is ignored there, as it is for the regular class, which runs at the default level.
    // A thread that has already ended is left alone; any other refusal by the system raises
    // IAccessError.
    IThread& setPriority(IPriorityClass priorityClass, unsigned long level);

    // The class the thread is in now; regular once it has ended.
    IPriorityClass priorityClass() const;
    // The class of the calling thread.
    static IPriorityClass currentPriorityClass();

    bool autoInitGUI() const { return autoInitGUI_; }

    // Threads started here whose function has not finished yet (run returned and the
    // thread's reference dropped).
    static unsigned long runningCount();
    // Returns once every thread started here has finished its function, so that nothing of
    // theirs runs any more when the process ends. On the GUI thread of a running Qt
    // application its event loop goes on meanwhile, user input included: the threads' window
    // calls are carried out and a box they show can be answered. IInvalidRequest when called
    // from inside a thread function (it would wait for itself).
    static void waitForRunningThreads();

    // The program is ending: thread functions that take long stop at their next step, leaving
    // unfinished what they have not finished (no file is left half-written in place of an
    // old one). Set once, from any thread; never cleared.
    static void requestStop();
    // True once requestStop was called. Cheap enough to be read between any two steps.
    static bool stopRequested();
    // The flag itself, for code below this layer that looks at it between its steps.
    static const std::atomic<bool>& stopFlag();

  private:
    pthread_t handle_;
    bool autoInitGUI_;
};
