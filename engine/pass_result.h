#pragma once

#include <cerrno>

#include "platform/crt/stream.h"

// What a pass that opens its own files reports: success once its output is complete, else
// the errno of the open, read or write that failed (ENOMEM when a memory file could not get
// storage). It tests as true on success.
struct PassResult {
    int error = 0;

    explicit operator bool() const { return error == 0; }
};

// The errno of the call that has just failed; EIO when it left none, so that a failure is
// never taken for success.
inline int lastError() {
    return errno != 0 ? errno : EIO;
}

// The streams keep the first failed read or write to themselves and report it when they
// are flushed or closed, so the byte loops test nothing. These close a pass's streams and
// give 0, or that failure's errno.
inline int closeInput(crt::FILE* stream) {
    return crt::fclose(stream) == 0 ? 0 : lastError();
}
inline int closeOutput(crt::FILE* stream) {
    crt::fflush(stream);
    return crt::fclose(stream) == 0 ? 0 : lastError();
}
