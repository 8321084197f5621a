// Replacing a user's file: links, hard links, read-only files and directories. Each case
// builds its files, replaces one name in a child process that runs as a user whom file
// modes bind ("nobody" when the tests run as root), and then checks what is on disk.
#include "platform/replace_file/replace_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Serves as both user and group number, so that lchown in the parent and setgid and setuid in the
// child agree on one owner without a look-up.
constexpr uid_t kNobody = 65534;
const std::string kNewBytes = "new";

// One thing on disk, as a case builds it before the replacement and expects it after.
struct Entry {
    // kAbsent belongs only in a list of what is expected after: make() creates nothing for it but
    // still hands the path to giveToReplacer(), which fails as root on a missing name.
    enum Kind { kFile, kDirectory, kLink, kHardLink, kAbsent } kind;
    std::string path;
    std::string text;  // a file's contents, a link's target, a hard link's first name
    // Set on files and directories when a case is built, but compared afterwards for files only.
    // Links carry 0, which nothing reads.
    mode_t mode;
};

Entry file(const char* path, const char* text, mode_t mode) {
    return {Entry::kFile, path, text, mode};
}
Entry directory(const char* path, mode_t mode) {
    return {Entry::kDirectory, path, "", mode};
}
// The target goes into the link as given, without the case's directory in front, so a relative one
// is resolved from where the link stands: "d/hop" with "target.txt" leads to "d/target.txt".
Entry link(const char* path, const char* target) {
    return {Entry::kLink, path, target, 0};
}
// `first` must come earlier in the same list, because make() links to a file that already exists.
Entry hardLink(const char* path, const char* first) {
    return {Entry::kHardLink, path, first, 0};
}
Entry absent(const char* path) {
    return {Entry::kAbsent, path, "", 0};
}

// Paths are relative to the case's own directory, which is the child's working directory during
// the replacement. `after` need not name everything: an entry left out is simply not compared.
struct Case {
    const char* name;
    std::vector<Entry> before;
    const char* replaced;
    std::vector<Entry> after;
    int error;  // 0: the replacement succeeds; otherwise the errno it fails with
    // Counted in bytes. With a limit of 2, the three bytes of kNewBytes no longer fit and writing
    // them fails with EFBIG.
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

bool runsAsRoot() {
    return ::geteuid() == 0;
}

// The user who replaces the files: "nobody" for root, else the tests' own user.
uid_t replacerUid() {
    return runsAsRoot() ? kNobody : ::geteuid();
}
gid_t replacerGid() {
    return runsAsRoot() ? kNobody : ::getegid();
}

// Gives up the capabilities that let a process past file modes and owners.
bool dropOverrides() {
    // Process 0 means the caller. Version 3 of the interface splits each capability set over two
    // 32-bit words, hence the array.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    // These four capabilities all have numbers below 32, so their bits lie in data[0] and data[1]
    // goes back as it was read.
    const unsigned overrides = CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH) |
                               CAP_TO_MASK(CAP_FOWNER) | CAP_TO_MASK(CAP_CHOWN);
    // Clearing the permitted set as well keeps the process from raising the bits again; the other
    // capabilities stay as capget reported them.
    data[0].effective &= ~overrides;
    data[0].permitted &= ~overrides;
    data[0].inheritable &= ~overrides;
    return syscall(SYS_capset, &header, data) == 0;
}

// In the child: root becomes "nobody", which leaves it no capability at all.
bool becomeReplacer() {
    if (!runsAsRoot())
        return dropOverrides();
    // The order matters: setgroups and setgid need the rights that setuid gives away, so the user
    // changes last. Dropping the supplementary groups keeps root's groups from granting access
    // through a file's group bits.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
}

// The defaults also stand for a run that gave no report, such as a failed pipe or fork. `error`
// has a meaning only when one of the two flags is false.
struct Outcome {
    bool becameReplacer = false;
    bool replaced = false;
    int error = 0;
};

// Runs replaceFile on `name` inside `directory` in a child process as the replacer.
Outcome replaceAsReplacer(const std::string& directory, const char* name, rlim_t sizeLimit) {
    // The child reports through this pipe. It has to be a separate process because the dropped
    // user, the umask and the size limit would otherwise stay with the tests, which need their
    // rights to build and check later cases.
    int ends[2];
    if (::pipe(ends) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        int report[3] = {0, 0, 0};
        // The directory is entered while the process still has its first rights: mkdtemp makes the
        // top directory with mode 0700, so "nobody" could not reach the case by its full path.
        // From inside, relative names work.
        if (::chdir(directory.c_str()) == 0 && becomeReplacer()) {
            report[0] = 1;
            ::umask(022);
            // By default SIGXFSZ kills a process that writes past its file-size limit; when it is
            // ignored, the write fails with EFBIG and can be reported.
            std::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit { sizeLimit, sizeLimit };
            if (sizeLimit != RLIM_INFINITY)
                ::setrlimit(RLIMIT_FSIZE, &limit);
            report[1] = replaceFile(name, kNewBytes) ? 1 : 0;
        }
        // Saved before write() can change it. This is the error of whichever step failed: chdir,
        // the change of user or replaceFile.
        report[2] = errno;
        (void)!::write(ends[1], report, sizeof report);
        ::_exit(0);
    }
    ::close(ends[1]);
    int report[3] = {0, 0, 0};
    // The parent has closed its own writing end by now, so a child that dies early makes read()
    // return 0 instead of blocking for ever. A short read counts as no report.
    const bool heard = child > 0 && ::read(ends[0], report, sizeof report) == sizeof report;
    ::close(ends[0]);
    if (child > 0)
        ::waitpid(child, nullptr, 0);
    // An empty outcome has becameReplacer false, so the callers stop at their first assertion.
    if (!heard)
        return {};
    return {report[0] == 1, report[1] == 1, report[2]};
}

// A file that cannot be opened gives an empty string, just like an empty file, so callers first
// make sure that the file exists.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ReplaceFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/replace-file-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        top_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // Lets a tests' user other than root empty the read-only directories. Each one gets its
        // mode before the iterator steps into it, and symlink_status keeps chmod, which follows
        // links, away from a link's target.
        for (const auto& entry : fs::recursive_directory_iterator(top_, ignored))
            if (fs::is_directory(entry.symlink_status()))
                ::chmod(entry.path().c_str(), 0755);
        fs::remove_all(top_, ignored);
    }

    // Makes the entries of a case in a fresh directory of the replacer's, theirs too;
    // directories take their modes last, so that a read-only one can still be filled.
    std::string build(const std::vector<Entry>& entries) {
        const std::string here = top_ + "/case" + std::to_string(++cases_);
        ::mkdir(here.c_str(), 0755);
        // The replacer must be able to create names here, both new files and temporary ones.
        giveToReplacer(here);
        for (const Entry& e : entries) make(here, e);
        for (const Entry& e : entries)
            if (e.kind == Entry::kDirectory)
                ::chmod((here + "/" + e.path).c_str(), e.mode);
        return here;
    }

    // A failing ASSERT ends only this call: build() goes on with the next entry, though the test
    // is marked as failed.
    static void make(const std::string& here, const Entry& e) {
        const std::string path = here + "/" + e.path;
        switch (e.kind) {
            case Entry::kFile: {
                // The temporary stream is closed at the end of the statement, so the bytes are
                // written before chmod makes the file read-only, and the mode does not depend on
                // the umask.
                std::ofstream(path, std::ios::binary) << e.text;
                ::chmod(path.c_str(), e.mode);
                break;
            }
            case Entry::kDirectory:
                ::mkdir(path.c_str(), 0755);
                break;
            case Entry::kLink:
                ASSERT_EQ(::symlink(e.text.c_str(), path.c_str()), 0) << path;
                break;
            case Entry::kHardLink:
                ASSERT_EQ(::link((here + "/" + e.text).c_str(), path.c_str()), 0) << path;
                break;
            case Entry::kAbsent:
                break;
        }
        giveToReplacer(path);
    }

    static void giveToReplacer(const std::string& path) {
        if (runsAsRoot()) {
            // lchown changes a link itself. Following it would fail for a link to no file and for
            // a loop. Without root the files belong to the replacer already.
            ASSERT_EQ(::lchown(path.c_str(), replacerUid(), replacerGid()), 0) << path;
        }
    }

    static void expect(const std::string& here, const Entry& e) {
        const std::string path = here + "/" + e.path;
        struct stat status;
        // lstat, so that a link is seen as a link and a dangling one still counts as found.
        // `status` is read only after `found` has been checked.
        const bool found = ::lstat(path.c_str(), &status) == 0;
        switch (e.kind) {
            case Entry::kFile:
                ASSERT_TRUE(found && S_ISREG(status.st_mode)) << e.path << " is no file";
                EXPECT_EQ(bytesOf(path), e.text) << e.path;
                // The mask drops the file-type bits and keeps the permission, set-id and sticky
                // bits.
                EXPECT_EQ(status.st_mode & 07777, e.mode) << e.path;
                break;
            case Entry::kDirectory:
                EXPECT_TRUE(found && S_ISDIR(status.st_mode)) << e.path << " is no directory";
                break;
            case Entry::kLink:
                ASSERT_TRUE(found && S_ISLNK(status.st_mode)) << e.path << " is no link";
                EXPECT_EQ(fs::read_symlink(path).string(), e.text) << e.path;
                break;
            case Entry::kHardLink: {
                struct stat first;
                ASSERT_EQ(::lstat((here + "/" + e.text).c_str(), &first), 0) << e.text;
                // Two names of one file share an inode number. Had a new file been renamed over
                // one of them, the numbers would differ.
                EXPECT_TRUE(found && status.st_ino == first.st_ino)
                    << e.path << " is no longer a link of " << e.text;
                break;
            }
            case Entry::kAbsent:
                EXPECT_FALSE(found) << e.path << " exists";
                break;
        }
    }

    // No temporary file may be left anywhere in the case's tree.
    static void expectNoLeftovers(const std::string& here) {
        std::error_code ignored;
        // rfind with position 0 can match only at the start, so it returns 0 exactly for names
        // that begin with the prefix.
        for (const auto& entry : fs::recursive_directory_iterator(here, ignored))
            EXPECT_NE(entry.path().filename().string().rfind(".delacer-", 0), 0u)
                << entry.path() << " left behind";
    }

    void run(const Case& c) {
        SCOPED_TRACE(c.name);
        const std::string here = build(c.before);
        const Outcome outcome = replaceAsReplacer(here, c.replaced, c.fileSizeLimit);
        ASSERT_TRUE(outcome.becameReplacer)
            << "could not drop the rights that override file modes: "
            << std::strerror(outcome.error);
        EXPECT_EQ(outcome.replaced, c.error == 0);
        // errno is compared for expected failures only, since a successful call may leave any
        // value in it.
        if (c.error != 0) {
            EXPECT_EQ(outcome.error, c.error) << std::strerror(outcome.error);
        }
        for (const Entry& e : c.after) expect(here, e);
        expectNoLeftovers(here);
    }

    std::string top_;
    // Each test gets a new fixture, so the numbers start again at 1 under a new top directory.
    int cases_ = 0;
};

TEST_F(ReplaceFileTest, ReplacesTheFileANameStandsFor) {
    // The child's umask is 022, so a new file ends with 0666 & ~022 = 0644. In a 0555 directory
    // the replacer cannot create a second name, so success there means the existing file was
    // written to. Old contents longer than "new" show that the rest is cut off.
    const Case cases[] = {
        {"a plain file keeps its permission bits",
         {file("out.txt", "old contents", 0640)},
         "out.txt",
         {file("out.txt", "new", 0640)},
         0},
        {"a new file gets 0666 less the umask", {}, "out.txt", {file("out.txt", "new", 0644)}, 0},
        {"a link's target is replaced and the link stays",
         {directory("d", 0755), file("d/target.txt", "old", 0600), link("out.txt", "d/target.txt")},
         "out.txt",
         {link("out.txt", "d/target.txt"), file("d/target.txt", "new", 0600)},
         0},
        {"a chain of links is followed, each relative to its own directory",
         {directory("d", 0755), file("d/target.txt", "old", 0644), link("d/hop", "target.txt"),
          link("out.txt", "d/hop")},
         "out.txt",
         {link("out.txt", "d/hop"), link("d/hop", "target.txt"), file("d/target.txt", "new", 0644)},
         0},
        {"a link to no file gets its target created",
         {directory("d", 0755), link("out.txt", "d/made.txt")},
         "out.txt",
         {link("out.txt", "d/made.txt"), file("d/made.txt", "new", 0644)},
         0},
        {"a file with another hard link is overwritten in place",
         {file("first.txt", "old contents", 0604), hardLink("out.txt", "first.txt")},
         "out.txt",
         {file("out.txt", "new", 0604), file("first.txt", "new", 0604),
          hardLink("out.txt", "first.txt")},
         0},
        {"a writable file in a read-only directory is overwritten in place",
         {directory("ro", 0555), file("ro/out.txt", "old and longer contents", 0644)},
         "ro/out.txt",
         {file("ro/out.txt", "new", 0644)},
         0},
        {"a link into a read-only directory overwrites its target in place",
         {directory("ro", 0555), file("ro/target.txt", "old contents", 0620),
          link("out.txt", "ro/target.txt")},
         "out.txt",
         {link("out.txt", "ro/target.txt"), file("ro/target.txt", "new", 0620)},
         0},
    };
    for (const Case& c : cases) run(c);
}

TEST_F(ReplaceFileTest, LeavesWhatMayNotOrCannotBeReplaced) {
    // The first two cases stand in a directory the replacer may write to, where a rename would
    // succeed in spite of mode 0444; the refusal has to come from the file's own mode.
    const Case cases[] = {
        {"a read-only file",
         {file("out.txt", "old", 0444)},
         "out.txt",
         {file("out.txt", "old", 0444)},
         EACCES},
        {"a link to a read-only file",
         {file("target.txt", "old", 0444), link("out.txt", "target.txt")},
         "out.txt",
         {link("out.txt", "target.txt"), file("target.txt", "old", 0444)},
         EACCES},
        {"a read-only file in a read-only directory",
         {directory("ro", 0555), file("ro/out.txt", "old", 0444)},
         "ro/out.txt",
         {file("ro/out.txt", "old", 0444)},
         EACCES},
        {"a new file in a read-only directory",
         {directory("ro", 0555)},
         "ro/out.txt",
         {absent("ro/out.txt")},
         EACCES},
        {"a directory", {directory("out.txt", 0755)}, "out.txt", {directory("out.txt", 0)}, EISDIR},
        {"a loop of links",
         {link("out.txt", "out.txt")},
         "out.txt",
         {link("out.txt", "out.txt")},
         ELOOP},
        // The file-size limit stands in for a full disk: the old bytes stay whole.
        {"a file too large for the disk",
         {file("out.txt", "old", 0644)},
         "out.txt",
         {file("out.txt", "old", 0644)},
         EFBIG,
         2},
        {"a hard-linked file too large for the disk",
         {file("first.txt", "old", 0644), hardLink("out.txt", "first.txt")},
         "out.txt",
         {file("out.txt", "old", 0644), hardLink("out.txt", "first.txt")},
         EFBIG,
         2},
    };
    for (const Case& c : cases) run(c);
}

// A rename would hand another user's file to the replacer; writing in place keeps it theirs.
TEST_F(ReplaceFileTest, AnotherUsersWritableFileKeepsItsOwner) {
    if (!runsAsRoot())
        GTEST_SKIP() << "only root can give a file to another user";
    // Mode 0666 lets the replacer write to the file once it is no longer the owner. The steps of
    // run() are spelled out here because an Entry cannot describe an owner.
    const std::string here = build({file("out.txt", "old contents", 0666)});
    const std::string out = here + "/out.txt";
    // Only the file goes back to root. The directory stays the replacer's, so a rename would be
    // possible and would show as a changed owner.
    ASSERT_EQ(::chown(out.c_str(), 0, 0), 0);
    const Outcome outcome = replaceAsReplacer(here, "out.txt", RLIM_INFINITY);
    ASSERT_TRUE(outcome.becameReplacer) << std::strerror(outcome.error);
    EXPECT_TRUE(outcome.replaced) << std::strerror(outcome.error);
    struct stat status;
    ASSERT_EQ(::stat(out.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 0u);
    EXPECT_EQ(status.st_mode & 07777, 0666u);
    EXPECT_EQ(bytesOf(out), kNewBytes);
    expectNoLeftovers(here);
}

}  // namespace
