/*
 * Runs IProfile against real files and judges it by what is left on disk. A test puts the 240-byte
 * two-application fixture, a cut copy or nothing into its own temporary directory, calls the
 * class, then compares values, raw bytes, permission bits or the directory listing. Expected bytes
 * are the fixture patched at a known offset, or a file built through the format code. Tests that
 * need a refused write first ask whether permissions bind this process at all and skip if they do
 * not.
 */
#include "platform/profile/iprofile.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/base/iexception.h"
#include "tests/platform/profile/profile_fixture.h"

namespace {

// A fresh directory per test, removed with everything in it.
class ProfileFileTest : public testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/delacer-profile-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
    }
    void TearDown() override {
        // One test leaves the directory at mode 0555 while it runs. If it stops early, rm could
        // not unlink anything in there without this.
        chmod(directory_.c_str(), 0700);
        std::system(("rm -rf '" + directory_ + "'").c_str());
    }

    std::string pathOf(const std::string& name) const { return directory_ + "/" + name; }

    void writeFile(const std::string& name, const std::string& bytes) const {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before the caller opens it.
        std::ofstream(pathOf(name), std::ios::binary) << bytes;
    }

    // A file that cannot be opened gives an empty string, so a missing file shows up as a mismatch
    // in the comparison.
    std::string bytesOf(const std::string& name) const {
        std::ifstream file(pathOf(name), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

    // Lists subdirectories too, in whatever order readdir gives. Callers compare with a single
    // name, so order does not matter, and a leftover temporary file makes the list too long.
    std::vector<std::string> filesInDirectory() const {
        std::vector<std::string> names;
        DIR* dir = opendir(directory_.c_str());
        while (dirent* entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(dir);
        return names;
    }

    // Follows symbolic links and drops the file type bits. A file that cannot be examined gives 0.
    mode_t modeOf(const std::string& name) const {
        struct stat status;
        return stat(pathOf(name).c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
    }

    // Whether the test can make a file read-only for itself (root keeps its override when
    // the system refuses to drop it).
    bool readOnlyHolds() const {
        const std::string probe = pathOf("probe");
        writeFile("probe", "x");
        chmod(probe.c_str(), 0444);
        const bool holds = access(probe.c_str(), W_OK) != 0;
        // Unlinking needs write permission on the directory, not on the file, so mode 0444 does
        // not stop it. The probe must go because callers later expect DELACER.INI to be the only
        // entry.
        unlink(probe.c_str());
        return holds;
    }

    std::string directory_;
};

const std::string fixture = twoApplicationFile();

}  // namespace

TEST_F(ProfileFileTest, ReadsTheFormsOfOneApplicationAndIgnoresTheOther) {
    writeFile("DELACER.INI", fixture);
    IProfile profile(pathOf("DELACER.INI").c_str());
    profile.setDefaultApplicationName("DELACER");
    EXPECT_EQ(profile.integerWithKey("QUOTES"), 1);
    EXPECT_EQ(profile.elementWithKey("Extent"), IString("txt"));
    EXPECT_EQ(profile.elementWithKey("Default"), IString(""));
    EXPECT_THROW(profile.integerWithKey("Extent"), IInvalidParameter);  // 3 bytes
    EXPECT_THROW(profile.elementWithKey("Only"), IAccessError);         // OTHER's key
    EXPECT_THROW(profile.elementWithKey("quotes"), IAccessError);
    // The second argument overrides the default application for this call: OTHER has a QUOTES of
    // its own, with 7 instead of 1.
    EXPECT_EQ(profile.integerWithKey("QUOTES", "OTHER"), 7);
}

TEST_F(ProfileFileTest, ReplacingAValueRewritesOnlyItsBytesAndKeepsTheOtherApplication) {
    writeFile("DELACER.INI", fixture);
    {
        IProfile profile(pathOf("DELACER.INI").c_str());
        profile.setDefaultApplicationName("DELACER");
        profile.addOrReplaceElementWithKey("QUOTES", -2L);
        EXPECT_EQ(profile.integerWithKey("QUOTES"), -2);
    }
    std::string expected = fixture;
    // The value of DELACER's QUOTES fills bytes 79 to 82, after its record at 48 and its name at
    // 72. -2 is 0xFFFFFFFE, stored lowest byte first as FE FF FF FF.
    expected.replace(79, 4, "\xFE\xFF\xFF\xFF");
    EXPECT_EQ(bytesOf("DELACER.INI"), expected);
}

TEST_F(ProfileFileTest, WritesIntegersAndStringsInTheirForms) {
    IProfile profile(pathOf("new.ini").c_str());
    profile.setDefaultApplicationName("DELACER");
    profile.addOrReplaceElementWithKey("Big", 0x7FFFFFFFL);
    profile.addOrReplaceElementWithKey("Minus", -1L);
    profile.addOrReplaceElementWithKey("Name", IString("a b"));
    profile.addOrReplaceElementWithKey("Empty", IString(""));
    // The profile is still alive here, so each write must have reached the file by the time its
    // call returned. The strings from bytesOf last until the end of the full expression, which
    // keeps the pointer valid during the parse.
    const ProfileContents file =
        parseProfile(reinterpret_cast<const unsigned char*>(bytesOf("new.ini").data()),
                     bytesOf("new.ini").size());
    // Integers take four bytes, lowest first. Neither value contains a zero byte, so a plain
    // literal compares whole; a value such as 1 needs a string built with an explicit length.
    EXPECT_EQ(file.key("DELACER", "Big")->value, "\xFF\xFF\xFF\x7F");
    EXPECT_EQ(file.key("DELACER", "Minus")->value, "\xFF\xFF\xFF\xFF");
    // Three bytes: the string is stored without a terminating NUL.
    EXPECT_EQ(file.key("DELACER", "Name")->value, "a b");
    EXPECT_EQ(file.key("DELACER", "Empty")->value, "");
    EXPECT_EQ(profile.integerWithKey("Minus"), -1);
}

TEST_F(ProfileFileTest, OpeningCreatesAMissingFileAndFailsWhereNoneCanBe) {
    { IProfile profile(pathOf("DELACER.INI").c_str()); }
    EXPECT_EQ(bytesOf("DELACER.INI"),
              FileBytes().u32(0xFFFFFFFF).u32(0).u32(20).u32(0).u32(0).bytes());
    EXPECT_EQ(
        modeOf("DELACER.INI"), 0666 & ~[] {
            // umask can only be read by setting it, so the old mask is put back at once. With a
            // mask of 022 the expected mode is 0644.
            const mode_t mask = umask(0);
            umask(mask);
            return mask;
        }());
    EXPECT_THROW(IProfile(pathOf("no/such/dir/DELACER.INI").c_str()), IAccessError);
    EXPECT_THROW(IProfile(directory_.c_str()), IAccessError);
}

TEST_F(ProfileFileTest, ADamagedFileFailsEveryReadAndTheFirstWriteStartsItAfresh) {
    // The cut at 100 falls inside the record of Extent, which starts at 83. QUOTES, at 48 to 82,
    // is still complete, yet reading it must fail too: a damaged file is refused as a whole.
    // Opening it does not throw.
    writeFile("DELACER.INI", fixture.substr(0, 100));
    IProfile profile(pathOf("DELACER.INI").c_str());
    profile.setDefaultApplicationName("DELACER");
    EXPECT_THROW(profile.elementWithKey("QUOTES"), IAccessError);
    EXPECT_THROW(profile.integerWithKey("QUOTES"), IAccessError);
    profile.addOrReplaceElementWithKey("NoBR", 1L);
    EXPECT_EQ(profile.integerWithKey("NoBR"), 1);
    EXPECT_THROW(profile.integerWithKey("QUOTES"), IAccessError);  // missing now
    ProfileContents expected;
    expected.setValue("DELACER", "NoBR", std::string("\1\0\0\0", 4));
    // The new file holds NoBR alone; nothing is salvaged from the damaged one.
    EXPECT_EQ(bytesOf("DELACER.INI"), serialiseProfile(expected));
}

TEST_F(ProfileFileTest, WithoutAnApplicationNameNothingIsAddressed) {
    IProfile profile(pathOf("DELACER.INI").c_str());
    EXPECT_THROW(profile.addOrReplaceElementWithKey("QUOTES", 1L), IInvalidRequest);
    EXPECT_THROW(profile.integerWithKey("QUOTES"), IInvalidRequest);
}

TEST_F(ProfileFileTest, AReadOnlyFileIsReadAndNeverWritten) {
    if (!readOnlyHolds())
        GTEST_SKIP() << "this process may write read-only files";
    writeFile("DELACER.INI", fixture);
    // Only the file is read-only. The directory still takes new files, so a replacement could be
    // renamed over this one; the refusal has to come from the file's own permissions.
    chmod(pathOf("DELACER.INI").c_str(), 0444);
    IProfile profile(pathOf("DELACER.INI").c_str());
    profile.setDefaultApplicationName("DELACER");
    EXPECT_EQ(profile.integerWithKey("QUOTES"), 1);
    EXPECT_THROW(profile.addOrReplaceElementWithKey("QUOTES", 0L), IAccessError);
    EXPECT_THROW(profile.addOrReplaceElementWithKey("NewKey", IString("x")), IAccessError);
    // The refused write must not linger in the object either: it still answers with the old value.
    EXPECT_EQ(profile.integerWithKey("QUOTES"), 1);
    EXPECT_EQ(bytesOf("DELACER.INI"), fixture);
    EXPECT_EQ(filesInDirectory(), std::vector<std::string>{"DELACER.INI"});
}

// A writable profile in a directory that takes no temporary file is overwritten in place,
// as the user's other files are; a new one cannot be made there at all.
TEST_F(ProfileFileTest, ADirectoryThatTakesNoNewFileGetsTheProfileWrittenInPlace) {
    if (!readOnlyHolds())
        GTEST_SKIP() << "this process may write read-only directories";
    writeFile("DELACER.INI", fixture);
    // With mode 0555 no entry can be created, renamed or removed here, but the existing file can
    // still be opened for writing.
    chmod(directory_.c_str(), 0555);
    {
        IProfile profile(pathOf("DELACER.INI").c_str());
        profile.setDefaultApplicationName("DELACER");
        profile.addOrReplaceElementWithKey("QUOTES", 0L);
        EXPECT_EQ(profile.integerWithKey("QUOTES"), 0);
    }
    EXPECT_THROW(IProfile(pathOf("OTHER.INI").c_str()), IAccessError);
    chmod(directory_.c_str(), 0700);
    // A new profile has to take the 0 from the file, not from anything the first object kept.
    EXPECT_EQ(IProfile(pathOf("DELACER.INI").c_str())
                  .setDefaultApplicationName("DELACER")
                  .integerWithKey("QUOTES"),
              0);
    EXPECT_EQ(filesInDirectory(), std::vector<std::string>{"DELACER.INI"});
}

TEST_F(ProfileFileTest, ASymbolicLinkIsFollowedAndThePermissionBitsKept) {
    ASSERT_EQ(mkdir(pathOf("real").c_str(), 0700), 0);
    writeFile("real/target.ini", fixture);
    chmod(pathOf("real/target.ini").c_str(), 0640);
    // The relative target is resolved against the directory of the link, not the current directory
    // of the process.
    ASSERT_EQ(symlink("real/target.ini", pathOf("DELACER.INI").c_str()), 0);
    {
        IProfile profile(pathOf("DELACER.INI").c_str());
        profile.setDefaultApplicationName("DELACER");
        profile.addOrReplaceElementWithKey("QUOTES", 0L);
    }
    struct stat link;
    // lstat examines the link itself; stat would follow it and hide a link that had been replaced
    // by a regular file.
    ASSERT_EQ(lstat(pathOf("DELACER.INI").c_str(), &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode));
    EXPECT_EQ(modeOf("real/target.ini"), 0640u);
    std::string expected = fixture;
    // 1 is stored as 01 00 00 00, so writing 0 changes only the first of the four bytes.
    expected[79] = 0;
    EXPECT_EQ(bytesOf("real/target.ini"), expected);
}

TEST_F(ProfileFileTest, ALinkToAMissingFileCreatesItsTarget) {
    ASSERT_EQ(symlink("elsewhere.ini", pathOf("DELACER.INI").c_str()), 0);
    { IProfile profile(pathOf("DELACER.INI").c_str()); }
    // 20 bytes is a header with no applications. The link below names itself, so resolving it can
    // never reach a file.
    EXPECT_EQ(bytesOf("elsewhere.ini").size(), 20u);
    ASSERT_EQ(symlink("loop", pathOf("loop").c_str()), 0);
    EXPECT_THROW(IProfile(pathOf("loop").c_str()), IAccessError);
}

// The file-size limit stops the new file half-way, as a full disk would; it applies to
// the whole process, so the write runs in a child.
TEST_F(ProfileFileTest, AWriteThatFailsHalfWayLeavesThePreviousFile) {
    writeFile("DELACER.INI", fixture);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Crossing the limit raises SIGXFSZ, which kills the process by default. Ignored, it lets
        // the write fail with an error that the profile can report.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        int status = 1;
        try {
            IProfile profile(pathOf("DELACER.INI").c_str());
            profile.setDefaultApplicationName("DELACER");
            // Default grows from 0 to 500 bytes, so the file would need 740 bytes and passes the
            // limit of 100 early on.
            profile.addOrReplaceElementWithKey("Default", IString(std::string(500, 'd')));
        } catch (const IDeviceError& error) {
            status = error.isRecoverable() ? 0 : 2;
        } catch (...) {
            status = 3;
        }
        // _exit ends the child without returning into the test framework; otherwise the child
        // would run TearDown and delete the directory that the parent is about to check.
        _exit(status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells an exit with a status from death by a signal, for which WEXITSTATUS means nothing.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no failure, 2: not recoverable, 3: other";
    EXPECT_EQ(bytesOf("DELACER.INI"), fixture);
    EXPECT_EQ(filesInDirectory(), std::vector<std::string>{"DELACER.INI"});
}
