#include "platform/os2/dos_start_session.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

bool isCommandInterpreter(const char* name) {
    return name && strcasecmp(name, "CMD.EXE") == 0;
}

std::vector<std::string> blankSeparatedWords(const char* text) {
    std::vector<std::string> words;
    std::string word;
    for (const char* next = text; *next; ++next) {
        if (*next == ' ' || *next == '\t') {
            if (!word.empty())
                words.push_back(word);
            word.clear();
        } else {
            word += *next;
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

// "/C SCRIPT ARGUMENT..." as the interpreter's command line; empty for any other inputs.
std::vector<std::string> interpreterCommandLine(const char* inputs) {
    std::vector<std::string> words = blankSeparatedWords(inputs ? inputs : "");
    if (words.size() < 2 || strcasecmp(words[0].c_str(), "/C") != 0)
        return {};
    const char* comspec = std::getenv("COMSPEC");
    words[0] = comspec && *comspec ? comspec : "/bin/sh";
    // A bare name is the file in the current directory, never one found on PATH.
    if (words[1].find('/') == std::string::npos)
        words[1] = "./" + words[1];
    return words;
}

void reportFailure(STARTDATA& data, const std::string& program) {
    if (!data.ObjectBuffer || data.ObjectBuffLen == 0)
        return;
    const std::size_t length = std::min<std::size_t>(program.size(), data.ObjectBuffLen - 1);
    std::memcpy(data.ObjectBuffer, program.data(), length);
    data.ObjectBuffer[length] = '\0';
}

void writeNumber(int fd, int number) {
    while (::write(fd, &number, sizeof number) < 0 && errno == EINTR) {
    }
}

// The started program's process, between fork and exec: async-signal-safe calls only. Tells
// the caller its process id through `report`, then the errno of a step that fails.
[[noreturn]] void becomeProgram(int report, char* const argv[]) {
    if (report <= STDERR_FILENO)
        report = ::fcntl(report, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    writeNumber(report, static_cast<int>(::getpid()));
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const int null = ::open("/dev/null", O_RDWR);
    if (::setsid() >= 0 && null >= 0 && ::dup2(null, STDIN_FILENO) >= 0 &&
        ::dup2(null, STDOUT_FILENO) >= 0 && ::dup2(null, STDERR_FILENO) >= 0) {
        if (null > STDERR_FILENO)
            ::close(null);
        ::execve(argv[0], argv, environ);
    }
    writeNumber(report, errno);
    ::_exit(127);
}

// The intermediate process: starts the program and ends at once, so the program's parent
// becomes the system's reaper and never this process. Its exit status is the errno of a
// failed fork (every errno fits in a status), else 0.
[[noreturn]] void startProgram(int report, char* const argv[]) {
    const pid_t program = ::fork();
    if (program == 0)
        becomeProgram(report, argv);
    ::_exit(program < 0 ? errno : 0);
}

int waitForExit(pid_t process) {
    int status = 0;
    while (::waitpid(process, &status, 0) < 0)
        if (errno != EINTR)
            return ECHILD;
    return WIFEXITED(status) ? WEXITSTATUS(status) : ECHILD;
}

// What the program's process reported until it execed or ended: its id, then perhaps an errno.
std::size_t readReport(int fd, int (&numbers)[2]) {
    std::size_t got = 0;
    char* bytes = reinterpret_cast<char*>(numbers);
    for (;;) {
        const ssize_t n = ::read(fd, bytes + got, sizeof numbers - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return got;
        got += static_cast<std::size_t>(n);
        if (got == sizeof numbers)
            return got;
    }
}

}  // namespace

std::uint32_t DosStartSession(STARTDATA* startData, std::uint32_t* sessionId,
                              std::uint32_t* processId) {
    if (!startData || !isCommandInterpreter(startData->PgmName))
        return kSessionProgramNotSupported;
    std::vector<std::string> words = interpreterCommandLine(startData->PgmInputs);
    if (words.empty())
        return kSessionProgramNotSupported;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(&word[0]);
    argv.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return static_cast<std::uint32_t>(errno);
    const pid_t intermediate = ::fork();
    if (intermediate == 0) {
        ::close(report[0]);
        startProgram(report[1], argv.data());
    }
    const int forkError = errno;
    ::close(report[1]);
    if (intermediate < 0) {
        ::close(report[0]);
        reportFailure(*startData, words[0]);
        return static_cast<std::uint32_t>(forkError);
    }
    const int intermediateStatus = waitForExit(intermediate);
    int numbers[2] = {0, 0};
    const std::size_t got = readReport(report[0], numbers);
    ::close(report[0]);

    std::uint32_t error = 0;
    if (got == sizeof numbers)
        error = static_cast<std::uint32_t>(numbers[1] != 0 ? numbers[1] : ECHILD);
    else if (got != sizeof numbers[0])
        error = static_cast<std::uint32_t>(intermediateStatus != 0 ? intermediateStatus : ECHILD);
    if (error != 0) {
        reportFailure(*startData, words[0]);
        return error;
    }
    if (sessionId)
        *sessionId = static_cast<std::uint32_t>(numbers[0]);
    if (processId)
        *processId = static_cast<std::uint32_t>(numbers[0]);
    return 0;
}
