#pragma once

#include <unistd.h>

namespace crt {

static_assert(F_OK == 0 && W_OK == 2, "access modes are passed through unchanged");

// The C runtime's access test: mode 0 asks whether the path exists, 2 whether it may be
// written (the same numbers as POSIX F_OK and W_OK). 0 when the test passes, -1 otherwise.
inline int access(const char* path, int mode) {
    return ::access(path, mode);
}

}  // namespace crt
