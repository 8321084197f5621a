#include "platform/os2/dos_start_session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// The command interpreter started in a session of its own, in a temporary current directory.
// The scripts report what they see into files of that directory; a script that must show
// the caller does not wait for it blocks until the test creates the file "go".

namespace {

// Reports the script's directory, environment, process relations, standard streams and
// terminal into "seen", once "go" exists (or after half a minute).
const char* const reportingScript =
    "i=0\n"
    "while [ ! -e go ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done\n"
    "fds=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2 | tr '\\n' ' ')\n"
    "set -- $(cat /proc/$$/stat)\n"
    "{\n"
    "  pwd\n"
    "  echo \"mark=$DELACER_TEST_MARK\"\n"
    "  echo \"pid=$1 ppid=$4 session=$6\"\n"
    "  echo \"streams=$fds\"\n"
    "  if (: </dev/tty) 2>/dev/null; then echo tty; else echo 'no tty'; fi\n"
    "} > seen.tmp\n"
    "mv seen.tmp seen\n";

class DosStartSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/delacer-session-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        directory = pattern;
        char here[PATH_MAX];
        ASSERT_NE(::getcwd(here, sizeof here), nullptr);
        previous = here;
        ASSERT_EQ(::chdir(directory.c_str()), 0);
        ::unsetenv("COMSPEC");
    }
    void TearDown() override {
        ::unsetenv("COMSPEC");
        ASSERT_EQ(::chdir(previous.c_str()), 0);
        std::system(("rm -rf '" + directory + "'").c_str());
    }

    static void writeFile(const std::string& name, const std::string& text, mode_t mode = 0644) {
        std::ofstream(name) << text;
        ::chmod(name.c_str(), mode);
    }
    static bool exists(const std::string& name) { return ::access(name.c_str(), F_OK) == 0; }
    static std::string contentsOf(const std::string& name) {
        std::ifstream file(name);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // The started program runs on its own: wait (boundedly) for the file it writes last.
    static bool waitForFile(const std::string& name) {
        for (int i = 0; i < 3000 && !exists(name); ++i) ::usleep(10000);
        return exists(name);
    }
    // No process of ours is left to reap: the started program is not our child.
    static bool noChildLeft() {
        int status;
        return ::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
    }

    std::uint32_t start(const char* program, const char* inputs) {
        STARTDATA data{};
        data.Length = 60;
        data.PgmTitle = "Test Program";
        data.PgmName = program;
        data.PgmInputs = inputs;
        data.InheritOpt = 1;
        data.SessionType = 2;
        data.PgmControl = 1;
        data.ObjectBuffer = objectBuffer;
        data.ObjectBuffLen = sizeof objectBuffer;
        return DosStartSession(&data, &sessionId, &processId);
    }

    std::string directory;
    std::string previous;
    char objectBuffer[256] = {};
    std::uint32_t sessionId = 0;
    std::uint32_t processId = 0;
};

TEST_F(DosStartSessionTest, RunsTheScriptDetachedWithoutWaitingForIt) {
    writeFile("dlc_cmd.cmd", reportingScript);
    ::setenv("DELACER_TEST_MARK", "inherited", 1);

    ASSERT_EQ(start("CMD.EXE", "/C dlc_cmd.cmd"), 0u);
    EXPECT_FALSE(exists("seen"));  // the script still waits for "go": we did not wait for it
    EXPECT_TRUE(noChildLeft());
    EXPECT_NE(processId, 0u);
    EXPECT_EQ(sessionId, processId);

    writeFile("go", "");
    ASSERT_TRUE(waitForFile("seen"));
    char real[PATH_MAX];
    ASSERT_NE(::realpath(directory.c_str(), real), nullptr);
    const std::string pid = std::to_string(processId);
    std::istringstream seen(contentsOf("seen"));
    std::string line;
    std::getline(seen, line);
    EXPECT_EQ(line, real);
    std::getline(seen, line);
    EXPECT_EQ(line, "mark=inherited");
    std::getline(seen, line);
    EXPECT_EQ(line.rfind("pid=" + pid + " ppid=", 0), 0u) << line;
    EXPECT_EQ(line.find(" ppid=" + std::to_string(::getpid()) + " "), std::string::npos) << line;
    EXPECT_NE(line.find(" session=" + pid), std::string::npos) << line;  // it leads its session
    std::getline(seen, line);
    EXPECT_EQ(line, "streams=/dev/null /dev/null /dev/null ");
    std::getline(seen, line);
    EXPECT_EQ(line, "no tty");
}

// COMSPEC names the interpreter; the script's name is a file of the current directory.
TEST_F(DosStartSessionTest, ComspecNamesTheInterpreter) {
    writeFile("interpreter", "#!/bin/sh\necho \"$@\" > arguments.tmp\nmv arguments.tmp arguments\n",
              0755);
    ::setenv("COMSPEC", (directory + "/interpreter").c_str(), 1);

    ASSERT_EQ(start("cmd.exe", "/c  dlc_cmd.cmd one two"), 0u);
    ASSERT_TRUE(waitForFile("arguments"));
    EXPECT_EQ(contentsOf("arguments"), "./dlc_cmd.cmd one two\n");
    EXPECT_TRUE(noChildLeft());
}

// The interpreter starts and finds no script: that is the interpreter's to report, in a
// session nobody sees.
TEST_F(DosStartSessionTest, AMissingScriptStillStartsTheInterpreter) {
    EXPECT_EQ(start("CMD.EXE", "/C dlc_cmd.cmd"), 0u);
    EXPECT_TRUE(noChildLeft());
}

TEST_F(DosStartSessionTest, AMissingInterpreterIsReported) {
    ::setenv("COMSPEC", "/nonexistent/cmd", 1);
    EXPECT_EQ(start("CMD.EXE", "/C dlc_cmd.cmd"), static_cast<std::uint32_t>(ENOENT));
    EXPECT_STREQ(objectBuffer, "/nonexistent/cmd");
    EXPECT_EQ(processId, 0u);
    EXPECT_TRUE(noChildLeft());
}

TEST_F(DosStartSessionTest, OnlyTheInterpreterWithAScriptIsStarted) {
    writeFile("dlc_cmd.cmd", "echo ran > ran\n");
    EXPECT_EQ(start("NOTEPAD.EXE", "/C dlc_cmd.cmd"), kSessionProgramNotSupported);
    EXPECT_EQ(start("CMD.EXE", "/K dlc_cmd.cmd"), kSessionProgramNotSupported);
    EXPECT_EQ(start("CMD.EXE", "/C"), kSessionProgramNotSupported);
    EXPECT_EQ(start("CMD.EXE", nullptr), kSessionProgramNotSupported);
    EXPECT_EQ(DosStartSession(nullptr, nullptr, nullptr), kSessionProgramNotSupported);
    EXPECT_FALSE(exists("ran"));
}

}  // namespace
