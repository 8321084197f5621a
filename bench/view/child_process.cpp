/*
 * Runs a program to its end and reports its wall time and peak memory, and looks a program up in
 * the directories of PATH. The child writes straight to the output file, so the parent has nothing
 * to do but wait.
 */
#include "bench/view/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

extern char** environ;

namespace bench {

ChildRun runChild(const std::vector<std::string>& argv, const std::string& outputPath) {
    ChildRun run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t child;
    const int spawned = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    struct rusage usage {};
    // wait4 reaps the child and returns its usage in one call, so the peak does not mix in
    // children reaped earlier.
    while (wait4(child, &status, 0, &usage) < 0) {
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Linux counts ru_maxrss in units of 1024 bytes: 2000 becomes 2048000. Time and peak are
    // filled in even when the exit status makes ok false.
    run.peakBytes = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream directories(path ? path : "");
    std::string directory;
    // Empty entries are skipped, so "/usr/bin::/bin" searches two directories.
    while (std::getline(directories, directory, ':')) {
        if (!directory.empty() && access((directory + '/' + program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

}  // namespace bench
