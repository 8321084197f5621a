// The lock on a shared disk file: it keeps every other holder waiting, creates a missing
// file without emptying an existing one, and follows the name when a holder removes the file.
#include "platform/crt/file_lock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <string>

#include "tests/support/lock_probe.h"

namespace {

// Takes crt::FileLock through its life on one file name: locking, waiting, releasing and being
// destroyed. A lock is looked at from two sides, with held() for the object's own view and
// heldByAnother() for what a separate probe of the name finds. In the waiting tests a second lock
// blocks on another thread while the test's thread holds the first, and that first lock has to be
// released before the result is fetched.
class FileLockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/crt-lock-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
        name_ = directory_ + "/shared";
    }
    void TearDown() override {
        unlink(name_.c_str());
        rmdir((directory_ + "/folder").c_str());
        rmdir(directory_.c_str());
    }

    // "Another" is meant from the probe's side: a lock held by a FileLock in the test itself
    // counts.
    bool heldByAnother() const { return lockedByAnother(name_.c_str()); }

    void write(const std::string& bytes) const { std::ofstream(name_, std::ios::binary) << bytes; }
    std::string bytes() const {
        std::ifstream in(name_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string directory_;
    std::string name_;
};

TEST_F(FileLockTest, LockingForWritingCreatesAMissingFileAndKeepsAnExistingOne) {
    crt::FileLock lock;
    ASSERT_TRUE(lock.lockForWriting(name_.c_str()));
    EXPECT_TRUE(lock.held());
    EXPECT_TRUE(heldByAnother());
    EXPECT_EQ(bytes(), "");
    lock.release();
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(heldByAnother());

    write("old text");
    // The released object is used again, and the old text is read while the lock is held.
    ASSERT_TRUE(lock.lockForWriting(name_.c_str()));
    EXPECT_EQ(bytes(), "old text");
}

TEST_F(FileLockTest, TheLockGoesWithItsObject) {
    {
        // The inner scope ends the object's life without a call to release, so the destructor has
        // to give up the lock.
        crt::FileLock lock;
        ASSERT_TRUE(lock.lockForWriting(name_.c_str()));
    }
    EXPECT_FALSE(heldByAnother());
}

TEST_F(FileLockTest, ASecondHolderWaitsUntilTheFirstReleases) {
    crt::FileLock first;
    ASSERT_TRUE(first.lockForWriting(name_.c_str()));
    crt::FileLock second;
    // launch::async forces a thread of its own; a deferred call would not start until get().
    auto waiting =
        std::async(std::launch::async, [&] { return second.lockForWriting(name_.c_str()); });
    // An expectation, not an assertion: returning early would destroy the future first, which
    // waits for its thread while the first lock is still held.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    first.release();
    EXPECT_TRUE(waiting.get());
    EXPECT_TRUE(heldByAnother());
}

// The waiter must not end up holding the removed file while a third party creates and
// locks a new one of the same name.
TEST_F(FileLockTest, AWaiterWhoseHolderRemovesTheFileLocksTheNewFileOfThatName) {
    crt::FileLock first;
    ASSERT_TRUE(first.lockForWriting(name_.c_str()));
    crt::FileLock second;
    auto waiting =
        std::async(std::launch::async, [&] { return second.lockForWriting(name_.c_str()); });
    // Gives the waiter time to block on the old file before its name is taken away.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
    // Removed while still locked, so the waiter is woken by a file that no longer has this name.
    ASSERT_EQ(unlink(name_.c_str()), 0);
    first.release();
    EXPECT_TRUE(waiting.get());
    // The probe goes by name, so a lock left on the removed file would not count.
    EXPECT_TRUE(heldByAnother());
}

TEST_F(FileLockTest, LockingAnExistingFileNeverCreatesOne) {
    crt::FileLock lock;
    // Cleared first, so that ENOENT can only come from the call below.
    errno = 0;
    EXPECT_FALSE(lock.lockExisting(name_.c_str()));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(lock.held());
    struct stat status;
    // The failed lock must not have left a file behind.
    EXPECT_NE(stat(name_.c_str(), &status), 0);

    write("text");
    ASSERT_TRUE(lock.lockExisting(name_.c_str()));
    EXPECT_TRUE(heldByAnother());
}

TEST_F(FileLockTest, ADirectoryCannotBeLockedForWriting) {
    const std::string folder = directory_ + "/folder";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    crt::FileLock lock;
    EXPECT_FALSE(lock.lockForWriting(folder.c_str()));
    EXPECT_FALSE(lock.held());
}

}  // namespace
