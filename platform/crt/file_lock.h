#pragma once

// An advisory lock on a disk file, held against every other holder of a lock on the same
// file, in this process or in any other (flock). Programs that share a file by name take
// it before they write the file and keep it until they are done with what they wrote, so
// that none of them empties, rewrites or removes the file meanwhile.
//
// The lock belongs to the file that the name names when the lock is taken: a holder that
// removes the file keeps its lock on the removed file, and a waiter then locks the file
// that the name names afterwards, so two holders never believe they hold the same name.
//
// A FileLock is used by one thread at a time; it is released when it ends.
namespace crt {

class FileLock {
  public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    // Waits until the lock on name is held, creating an empty file when there is none (an
    // existing file keeps its bytes). False when the file can be neither created nor
    // opened for writing (a directory, no permission); nothing is held then.
    bool lockForWriting(const char* name);
    // Waits until the lock on the file name is held, for a holder that only removes it.
    // False when there is no such file, or when it may be neither read nor written, so
    // that no writer can hold it either.
    bool lockExisting(const char* name);
    // Gives the lock up; nothing when none is held.
    void release();

    bool held() const { return descriptor_ >= 0; }

  private:
    bool lock(const char* name, int flags);

    int descriptor_ = -1;
};

}  // namespace crt
