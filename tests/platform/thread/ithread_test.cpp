#include "platform/thread/ithread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/base/iexception.h"

namespace {

// What a GatedFn saw and when; outlives the function object, which destroys itself.
struct Record {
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

// Blocks in run until the test releases it, so the test sees the thread in a known state.
class GatedFn : public IThreadFn {
public:
    explicit GatedFn(Record& record, bool throwInRun = false)
        : record_(record), throwInRun_(throwInRun) {}
    ~GatedFn() override {
        std::lock_guard<std::mutex> lock(record_.mutex);
        record_.destroyed = true;
        record_.destroyThread = std::this_thread::get_id();
        record_.changed.notify_all();
    }
    void run() override {
        record_.waitUntil([this] { return record_.released; });
        {
            std::lock_guard<std::mutex> lock(record_.mutex);
            record_.ran = true;
            record_.runThread = std::this_thread::get_id();
            record_.countInRun = useCount();
            record_.classInRun = IThread::currentPriorityClass();
        }
        if (throwInRun_) {
            throw std::runtime_error("run failed");
        }
    }

private:
    Record& record_;
    bool throwInRun_;
};

TEST(IThreadTest, ReferenceCountFollowsStarterThenThread) {
    Record record;
    auto* function = new GatedFn(record);
    EXPECT_EQ(function->useCount(), 1u);
    std::unique_ptr<IThread> thread;
    {
        IReference<IThreadFn> starter(function);
        thread = std::make_unique<IThread>(starter, IThread::defaultAutoInitGUI());
        EXPECT_EQ(function->useCount(), 2u);
    }
    EXPECT_EQ(function->useCount(), 1u);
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
    {
        IThread thread(IReference<IThreadFn>(new GatedFn(record)));
    }
    EXPECT_FALSE(record.ran);
    record.release();
    ASSERT_TRUE(record.waitDestroyed());
    EXPECT_TRUE(record.ran);
}

TEST(IThreadTest, ExceptionLeavingRunEndsOnlyTheThread) {
    Record record;
    IThread(IReference<IThreadFn>(new GatedFn(record, true)));
    record.release();
    ASSERT_TRUE(record.waitDestroyed());
    EXPECT_TRUE(record.ran);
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
    IThread thread(IReference<IThreadFn>(new GatedFn(record)));
    record.release();
    ASSERT_TRUE(record.waitDestroyed());
    EXPECT_NO_THROW(thread.setPriority(IPriorityClass::idleTime, 0));
}

TEST(IReferenceTest, CopiesAddReferencesAndEveryEndDropsOne) {
    Record record;
    auto* function = new GatedFn(record);
    {
        IReference<IThreadFn> first(function);
        {
            IReference<IThreadFn> second(first);
            EXPECT_EQ(function->useCount(), 2u);
            IReference<IThreadFn> moved(std::move(second));
            EXPECT_EQ(function->useCount(), 2u);
        }
        EXPECT_EQ(function->useCount(), 1u);
        EXPECT_FALSE(record.destroyed);
    }
    EXPECT_TRUE(record.destroyed);
    EXPECT_EQ(record.destroyThread, std::this_thread::get_id());
}

}  // namespace
