#include "platform/crt/disk_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <memory>

namespace crt {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

int openFlags(char access) {
    switch (access) {
        case 'r':
            return O_RDONLY;
        case 'w':
            return O_WRONLY | O_CREAT | O_TRUNC;
        default:
            return O_WRONLY | O_CREAT | O_APPEND;
    }
}

bool isDirectory(int descriptor) {
    struct stat status;
    return fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

FILE* openDiskFile(const char* name, char access, bool text) {
    // The stream and its buffer first: a shortage of storage then leaves no descriptor open.
    auto stream = std::make_unique<FILE>();
    stream->diskBuffer.reset(new unsigned char[kBufferSize]);
    int descriptor;
    do {
        descriptor = ::open(name, openFlags(access) | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        return nullptr;
    }
    // Reading a directory as a file is an open failure, as it was on the old platform.
    if (access == 'r' && isDirectory(descriptor)) {
        ::close(descriptor);
        errno = EISDIR;
        return nullptr;
    }
    stream->descriptor = descriptor;
    if (access != 'r') {
        stream->writing = true;
        stream->lfToCrLf = text;
        stream->writeNext = stream->diskBuffer.get();
        stream->writeLimit = stream->writeNext + kBufferSize;
    }
    return stream.release();
}

bool refillDiskFile(FILE* stream) {
    ssize_t got;
    do {
        got = ::read(stream->descriptor, stream->diskBuffer.get(), kBufferSize);
    } while (got < 0 && errno == EINTR);
    if (got < 0 && stream->error == 0) {
        stream->error = errno;  // the input ends here, cut short: fclose reports it
    }
    if (got <= 0) {
        return false;
    }
    stream->readNext = stream->diskBuffer.get();
    stream->readLimit = stream->readNext + got;
    return true;
}

bool flushDiskFile(FILE* stream) {
    if (!stream->writing) {
        return true;
    }
    const unsigned char* next = stream->diskBuffer.get();
    bool complete = true;
    while (next != stream->writeNext) {
        const ssize_t put =
            ::write(stream->descriptor, next, static_cast<std::size_t>(stream->writeNext - next));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            if (put == 0) {
                errno = ENOSPC;
            }
            complete = false;  // a full disk: the rest of the buffer is lost
            break;
        }
        next += put;
    }
    stream->writeNext = stream->diskBuffer.get();
    return complete;
}

bool closeDiskFile(FILE* stream) {
    const bool flushed = stream->error != 0 || flushDiskFile(stream);
    int error = flushed ? 0 : errno;
    // A file system may report a lost write only at the close (NFS, a quota).
    if (::close(stream->descriptor) != 0 && error == 0) {
        error = errno;
    }
    stream->descriptor = -1;
    errno = error;
    return error == 0;
}

}  // namespace crt
