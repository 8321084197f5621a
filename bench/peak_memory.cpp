/*
 * Reads this process's memory figures from the kernel's status text, and runs another program with
 * its standard output caught through a pipe. Both memory queries share one line scanner and differ
 * only in the format they hand it.
 */
#include "bench/peak_memory.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

extern char** environ;

namespace bench {

namespace {

// One "NAME: N kB" line of /proc/self/status, in bytes; 0 when it is not there.
std::uint64_t statusBytes(const char* format) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) {
        return 0;
    }
    char line[256];
    unsigned long long kilobytes = 0;
    // A line whose name differs from the format's converts nothing, so the scan moves on. The
    // blank in the format matches any run of blanks: "VmRSS:   5120 kB" gives 5120, returned as
    // 5242880 bytes.
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, format, &kilobytes) == 1) {
            break;
        }
    }
    std::fclose(status);
    return static_cast<std::uint64_t>(kilobytes) * 1024;
}

}  // namespace

std::uint64_t peakResidentBytes() {
    return statusBytes("VmHWM: %llu kB");
}

std::uint64_t residentBytes() {
    return statusBytes("VmRSS: %llu kB");
}

bool runCapturingOutput(const std::vector<std::string>& argv, std::string& output) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);

    pid_t child;
    const int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its own write end: the pipe reports end of file only when no copy of
    // that end is open, and the loop below runs until then.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return false;
    }
    output.clear();
    char chunk[4096];
    ssize_t got;
    while ((got = read(pipeEnds[0], chunk, sizeof chunk)) != 0) {
        if (got > 0) {
            output.append(chunk, static_cast<std::size_t>(got));
        }
    }
    close(pipeEnds[0]);
    // Reaped only after the pipe is drained, since a child blocked on a full pipe would never
    // exit.
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bench
