/*
 * Checks how IThread runs a reference-counted function object, keeps it alive without its handle
 * and lets it be destroyed on the thread that ran it. A test keeps a Record on its stack and
 * passes a GatedFn that blocks in run() until release(). The function notes what it sees under the
 * record's mutex, and its destructor sets `destroyed`. A test must therefore see the function gone
 * before it reads the results or lets the Record end. Other tests cover waiting for all running
 * threads and the counting of IReference alone.
 */
#include "platform/thread/ithread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/base/iexception.h"

namespace {

// What a GatedFn saw and when; outlives the function object, which destroys itself.
struct Record {
    // Guards the fields below. The tests read them without it only while the function is held at
    // the gate, before it is started, or once it is gone.
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    bool ran = false;
    bool destroyed = false;
    std::thread::id runThread;
    std::thread::id destroyThread;
    unsigned long countInRun = 0;
    IPriorityClass classInRun = IPriorityClass::regular;

    // Waits for the condition; a generous limit turns a hang into a failure.
    template <class Condition>
    bool waitUntil(Condition condition) {
        std::unique_lock<std::mutex> lock(mutex);
        // The condition is evaluated with the mutex held, so it must not lock it again. After 30
        // seconds the result is whatever the condition then yields.
        return changed.wait_for(lock, std::chrono::seconds(30), condition);
    }
    void release() {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }
    bool waitDestroyed() {
        return waitUntil([this] { return destroyed; });
    }
};

// Blocks in run until the test releases it, so the test sees the thread in a known state;
// then records what it sees and does the extra work it was given.
class GatedFn : public IThreadFn {
  public:
    explicit GatedFn(Record& record, std::function<void()> work = {})
        : record_(record), work_(std::move(work)) {}
    ~GatedFn() override {
        std::lock_guard<std::mutex> lock(record_.mutex);
        record_.destroyed = true;
        record_.destroyThread = std::this_thread::get_id();
        // Notified with the mutex still held: once the waiter can go on, the test may end and take
        // the Record and its condition variable with it.
        record_.changed.notify_all();
    }
    void run() override {
        record_.waitUntil([this] { return record_.released; });
        {
            // The lock ends with this block, before the extra work, which may block or throw.
            std::lock_guard<std::mutex> lock(record_.mutex);
            record_.ran = true;
            record_.runThread = std::this_thread::get_id();
            record_.countInRun = useCount();
            record_.classInRun = IThread::currentPriorityClass();
        }
        // An empty std::function tests false; calling it would throw std::bad_function_call.
        if (work_) {
            work_();
        }
    }

  private:
    Record& record_;
    std::function<void()> work_;
};

TEST(IThreadTest, ReferenceCountFollowsStarterThenThread) {
    Record record;
    auto* function = new GatedFn(record);
    // A new object starts with one reference, the creator's. The raw pointer stays usable below
    // because the closed gate keeps the thread from dropping the last one.
    EXPECT_EQ(function->useCount(), 1u);
    std::unique_ptr<IThread> thread;
    {
        IReference<IThreadFn> starter(function);
        thread = std::make_unique<IThread>(starter, IThread::defaultAutoInitGUI());
        // `starter` took over the first reference without adding to it, and the thread holds one
        // of its own: 1 + 1 = 2.
        EXPECT_EQ(function->useCount(), 2u);
    }
    EXPECT_EQ(function->useCount(), 1u);
    // The handle holds no reference, so ending it leaves the function alive.
    thread.reset();
    EXPECT_FALSE(record.destroyed);

    record.release();
    ASSERT_TRUE(record.waitDestroyed());
    EXPECT_TRUE(record.ran);
    EXPECT_EQ(record.countInRun, 1u);
    EXPECT_EQ(record.destroyThread, record.runThread);
    EXPECT_NE(record.runThread, std::this_thread::get_id());
}

TEST(IThreadTest, ThreadRunsOnAfterItsHandleIsDestroyed) {
    Record record;
    { IThread thread(IReference<IThreadFn>(new GatedFn(record))); }
    // The handle is gone, but the gate is still closed, so the run cannot have got this far.
    EXPECT_FALSE(record.ran);
    record.release();
    ASSERT_TRUE(record.waitDestroyed());
    EXPECT_TRUE(record.ran);
}

// The thread ends, the process goes on, and the exception does not pass unnoticed.
TEST(IThreadTest, ExceptionLeavingRunEndsOnlyTheThreadAndIsReported) {
    const struct {
        std::function<void()> work;
        const char* reported;
    } cases[] = {
        {[] { throw std::runtime_error("failed"); },
         "delacer: a thread ended by an exception: failed\n"},
        {[] { throw IOutOfMemory("no room"); },
         "delacer: a thread ended by IOutOfMemory: no room\n"},
        {[] { throw 7; }, "delacer: a thread ended by an unknown exception\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reported);
        Record record;
        testing::internal::CaptureStderr();
        // The handle is a temporary that ends with this statement. Capturing starts before the
        // thread does and stops after the function is destroyed, so the message must be out by
        // then.
        IThread(IReference<IThreadFn>(new GatedFn(record, c.work)));
        record.release();
        ASSERT_TRUE(record.waitDestroyed());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.reported);
        EXPECT_TRUE(record.ran);
    }
}

TEST(IThreadTest, EmptyReferenceRaisesAndStartsNothing) {
    EXPECT_THROW(IThread(IReference<IThreadFn>()), IException);
}

TEST(IThreadTest, PriorityClassIsAppliedToTheRunningThread) {
    struct Case {
        const char* name;
        bool setPriority;
        IPriorityClass requested;
        IPriorityClass expected;
    };
    const Case cases[] = {
        {"left alone", false, IPriorityClass::regular, IPriorityClass::regular},
        {"regular", true, IPriorityClass::regular, IPriorityClass::regular},
        {"idle time", true, IPriorityClass::idleTime, IPriorityClass::idleTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record record;
        {
            // The function waits at the gate while the class is set, so the change is in force
            // before run() records it. The handle's answer and the thread's own view are checked
            // separately.
            IThread thread(IReference<IThreadFn>(new GatedFn(record)));
            if (c.setPriority) {
                thread.setPriority(c.requested, 0);
            }
            EXPECT_EQ(thread.priorityClass(), c.expected);
        }
        record.release();
        ASSERT_TRUE(record.waitDestroyed());
        EXPECT_EQ(record.classInRun, c.expected);
    }
    // The starting thread itself is never moved.
    EXPECT_EQ(IThread::currentPriorityClass(), IPriorityClass::regular);
}

TEST(IThreadTest, SetPriorityAfterTheRunHasEndedRaisesNothing) {
    Record record;
    // This handle outlives the run, unlike in the tests above.
    IThread thread(IReference<IThreadFn>(new GatedFn(record)));
    record.release();
    ASSERT_TRUE(record.waitDestroyed());
    EXPECT_NO_THROW(thread.setPriority(IPriorityClass::idleTime, 0));
}

TEST(IThreadWaitTest, WaitReturnsOnlyOnceTheFunctionIsGone) {
    Record record;
    IThread(IReference<IThreadFn>(new GatedFn(record)));
    // A second thread opens the gate because this one is busy waiting. The count cannot fall back
    // to 0 while the gate is closed, so the loop cannot miss the running thread.
    std::thread releaser([&record] {
        while (IThread::runningCount() == 0) {
            std::this_thread::yield();
        }
        record.release();
    });
    IThread::waitForRunningThreads();
    releaser.join();
    EXPECT_TRUE(record.destroyed);
    EXPECT_EQ(IThread::runningCount(), 0u);
}

// The GUI thread must go on carrying out the calls that the threads wait for, or the wait
// would never end.
TEST(IThreadWaitTest, GuiThreadCarriesOutCallsWhileItWaits) {
    // QCoreApplication keeps references to argc and argv, so both are declared before it and
    // outlive it.
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    Record record;
    std::thread::id calledOn;
    IThread(IReference<IThreadFn>(new GatedFn(record, [&calledOn, &application] {
        QMetaObject::invokeMethod(
            &application, [&calledOn] { calledOn = std::this_thread::get_id(); },
            Qt::BlockingQueuedConnection);
    })));
    record.release();
    IThread::waitForRunningThreads();
    EXPECT_TRUE(record.destroyed);
    // The worker blocks until its call has been carried out, so this id shows that the call ran on
    // the waiting thread.
    EXPECT_EQ(calledOn, std::this_thread::get_id());
}

TEST(IThreadWaitTest, ThreadFunctionCannotWaitForItself) {
    Record record;
    bool refused = false;
    // The function's own thread is among the running ones, so a wait from inside it could never
    // end. Any exception of another type would leave `refused` false.
    IThread(IReference<IThreadFn>(new GatedFn(record, [&refused] {
        try {
            IThread::waitForRunningThreads();
        } catch (const IInvalidRequest&) {
            refused = true;
        }
    })));
    record.release();
    ASSERT_TRUE(record.waitDestroyed());
    EXPECT_TRUE(refused);
}

TEST(IReferenceTest, CopiesAddReferencesAndEveryEndDropsOne) {
    Record record;
    // No thread is involved here: the function is never run, only counted and destroyed.
    auto* function = new GatedFn(record);
    {
        IReference<IThreadFn> first(function);
        {
            IReference<IThreadFn> second(first);
            EXPECT_EQ(function->useCount(), 2u);
            IReference<IThreadFn> moved(std::move(second));
            // A move hands the reference over, so the count stays at 2 and the emptied `second`
            // drops nothing when it ends. Three objects thus account for two references, and
            // leaving the inner block takes the count from 2 to 1.
            EXPECT_EQ(function->useCount(), 2u);
        }
        EXPECT_EQ(function->useCount(), 1u);
        EXPECT_FALSE(record.destroyed);
    }
    EXPECT_TRUE(record.destroyed);
    // The last reference ended on this thread, so the destructor ran here.
    EXPECT_EQ(record.destroyThread, std::this_thread::get_id());
}

}  // namespace
