/*
 * Feeds bytes to the standard input of a spawned `lp` through a pipe, then waits for its exit
 * status. The order matters: the child gets the read end, the parent closes its own copy, writes
 * everything, closes the write end and only then waits.
 */
#include "platform/ui/private/printer_pipe.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

extern char** environ;

namespace {

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A pipe may take only part: of 10 bytes it may accept 4, and the next round offers the
        // other 6.
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Writing into a pipe whose reader has gone must fail the write, not end the process:
// SIGPIPE is held off on this thread for the time of the write, and a pending one taken.
class SigpipeBlock {
  public:
    SigpipeBlock() {
        sigemptyset(&pipeSignal_);
        sigaddset(&pipeSignal_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal_, &previous_);
    }
    ~SigpipeBlock() {
        sigset_t pending;
        sigpending(&pending);
        if (sigismember(&pending, SIGPIPE)) {
            const timespec noWait{0, 0};
            // Taken before the old mask returns, since unblocking would deliver the pending
            // signal. The zero timeout keeps this from waiting.
            sigtimedwait(&pipeSignal_, nullptr, &noWait);
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }

  private:
    sigset_t pipeSignal_;
    sigset_t previous_;
};

}  // namespace

bool isPrinterName(const std::string& name) {
    // Setting bit 0x20 turns an ASCII capital into its small letter: 'P' 0x50 becomes 'p' 0x70.
    // "PRN:" fails on its length.
    return name.size() == 3 && (name[0] | 0x20) == 'p' && (name[1] | 0x20) == 'r' &&
           (name[2] | 0x20) == 'n';
}

bool printBytes(const std::string& bytes) {
    int pipeEnds[2];
    // Close-on-exec keeps the write end out of the child, which would otherwise never see the end
    // of its input; the copy made as its standard input does not inherit the flag.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    char program[] = "lp";
    char* argv[] = {program, nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "lp", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    if (spawned != 0) {
        ::close(pipeEnds[1]);
        return false;
    }
    bool written;
    {
        SigpipeBlock block;
        // The write end is closed right after this, even on failure: `lp` reads until the end of
        // its input, and waiting for it with the pipe open could last forever.
        written = writeAll(pipeEnds[1], bytes);
        ::close(pipeEnds[1]);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The child is waited for even when the write failed, so that no zombie stays; one ended by a
    // signal counts as a failure.
    return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
