/*
 * Takes an exclusive flock on a file found by name. The private lock opens the file, waits, then
 * checks that the name still leads to the same inode, and starts again with a fresh descriptor
 * when it does not. The lock lives as long as the open descriptor, so closing that is the release.
 */
#include "platform/crt/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace crt {

namespace {

int openForLocking(const char* name, int flags) {
    int descriptor;
    do {
        descriptor = ::open(name, flags | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

bool waitForLock(int descriptor) {
    int result;
    do {
        result = ::flock(descriptor, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// False when the holder before us removed or replaced the file while we waited.
bool stillNamedBy(int descriptor, const char* name) {
    struct stat locked;
    struct stat named;
    return ::fstat(descriptor, &locked) == 0 && ::stat(name, &named) == 0 &&
           locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
}

}  // namespace

FileLock::~FileLock() {
    release();
}

bool FileLock::lockForWriting(const char* name) {
    return lock(name, O_WRONLY | O_CREAT);
}

bool FileLock::lockExisting(const char* name) {
    if (lock(name, O_RDONLY)) {
        return true;
    }
    // A file that may be written but not read gets a second try. O_CREAT is left out, so a missing
    // file stays missing.
    return errno == EACCES && lock(name, O_WRONLY);
}

bool FileLock::lock(const char* name, int flags) {
    // The old lock goes first: flock treats separately opened descriptors as rivals even within
    // one process, so locking the same name again would wait forever.
    release();
    for (;;) {
        const int descriptor = openForLocking(name, flags);
        if (descriptor < 0) {
            return false;
        }
        if (!waitForLock(descriptor)) {
            // close may change errno, and lockExisting decides by it whether to try again.
            const int error = errno;
            ::close(descriptor);
            errno = error;
            return false;
        }
        if (stillNamedBy(descriptor, name)) {
            descriptor_ = descriptor;
            return true;
        }
        ::close(descriptor);
    }
}

void FileLock::release() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

}  // namespace crt
