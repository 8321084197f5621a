#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>

// Limits of the calling process for the tests of what a program does when the system
// refuses it storage: a file size limit stands in for a full disk, an address space limit
// for a machine without memory to spare. Each limit is lifted again by raising it to the
// hard limit, which stays as it was.

// AddressSanitizer reserves terabytes of address space at start, so no limit on it can be
// set under the sanitizer build: the tests that need one skip there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSpaceCanBeLimited = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSpaceCanBeLimited = false;
#else
inline constexpr bool kAddressSpaceCanBeLimited = true;
#endif
#else
inline constexpr bool kAddressSpaceCanBeLimited = true;
#endif

// Writes past bytes fail with EFBIG instead of ending the process with SIGXFSZ.
inline bool limitFileSize(std::size_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) {
        return false;
    }
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// The address space the process has mapped now, from /proc; 0 when it cannot be read.
inline std::size_t mappedBytes() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) {
        return 0;
    }
    char line[256];
    unsigned long kib = 0;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmSize:", 7) == 0) {
            std::sscanf(line + 7, "%lu", &kib);
        }
    }
    std::fclose(status);
    return static_cast<std::size_t>(kib) * 1024;
}

// Lets the process map at most spareBytes more than it has mapped now.
inline bool limitAddressSpace(std::size_t spareBytes) {
    const std::size_t mapped = mappedBytes();
    rlimit limit;
    if (mapped == 0 || getrlimit(RLIMIT_AS, &limit) != 0) {
        return false;
    }
    limit.rlim_cur = mapped + spareBytes;
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

inline bool liftLimit(int resource) {
    rlimit limit;
    if (getrlimit(resource, &limit) != 0) {
        return false;
    }
    limit.rlim_cur = limit.rlim_max;
    return setrlimit(resource, &limit) == 0;
}

// Runs body in a child process, where a limit may be set without touching the test's own
// process, and gives its exit status; -1 when the child did not end normally.
template <typename Body>
int exitStatusInChild(Body body) {
    const pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}
