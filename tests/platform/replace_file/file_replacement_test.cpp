// A file given its new contents piece by piece: nothing changes before the commit, a
// restart drops the pieces so far, and an abandoned or failing replacement leaves every
// file as it was and no temporary file behind.
#include "platform/replace_file/file_replacement.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/resource_limits.h"

namespace {

namespace fs = std::filesystem;

std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// More than one run of the bytes handed to the disk while they come.
std::string severalMegabytes() {
    std::string bytes;
    for (int i = 0; bytes.size() < 3u << 20; ++i) bytes += "line " + std::to_string(i) + "\r\n";
    return bytes;
}

// Where the replaced name stands: a plain file goes through a temporary file, a file
// with another hard link is overwritten in place.
enum class Kind { plain, hardLinked, absent };

struct Target {
    const char* name;
    Kind kind;
};

const Target kTargets[] = {{"plain file", Kind::plain},
                           {"hard-linked file", Kind::hardLinked},
                           {"new name", Kind::absent}};

class FileReplacementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/file-replacement-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        top_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(top_, ignored);
    }

    // A fresh directory holding the target as `kind` says, with "old" as its contents.
    std::string make(Kind kind) {
        const std::string here = top_ + "/case" + std::to_string(++cases_);
        fs::create_directory(here);
        if (kind != Kind::absent)
            writeFile(here + "/out.txt", "old");
        if (kind == Kind::hardLinked) {
            EXPECT_EQ(::link((here + "/out.txt").c_str(), (here + "/other.txt").c_str()), 0);
        }
        return here;
    }

    // Megabytes are compared without printing them.
    static void expectBytes(const std::string& path, const std::string& expected) {
        const std::string found = bytesOf(path);
        const auto differ =
            std::mismatch(found.begin(), found.end(), expected.begin(), expected.end());
        EXPECT_TRUE(found == expected)
            << path << ": " << found.size() << " bytes, " << expected.size()
            << " expected, the first difference at " << (differ.first - found.begin());
    }

    static void expectContents(const std::string& here, Kind kind, const std::string& bytes) {
        if (kind == Kind::absent && bytes == "old") {
            EXPECT_FALSE(fs::exists(here + "/out.txt"));
            return;
        }
        expectBytes(here + "/out.txt", bytes);
        if (kind == Kind::hardLinked)
            expectBytes(here + "/other.txt", bytes);
    }

    static void expectNoLeftovers(const std::string& here) {
        for (const auto& entry : fs::directory_iterator(here))
            EXPECT_NE(entry.path().filename().string().rfind(".delacer-", 0), 0u)
                << entry.path() << " left behind";
    }

    std::string top_;
    int cases_ = 0;
};

TEST_F(FileReplacementTest, PiecesReplaceTheFileOnlyAtTheCommit) {
    const std::string big = severalMegabytes();
    for (const Target& target : kTargets) {
        SCOPED_TRACE(target.name);
        const std::string here = make(target.kind);
        {
            FileReplacement file(here + "/out.txt");
            ASSERT_TRUE(file.append("dropped "));
            ASSERT_TRUE(file.append("by the restart"));
            ASSERT_TRUE(file.restart());
            for (std::size_t at = 0; at < big.size(); at += 1000000)
                ASSERT_TRUE(file.append(std::string_view(big).substr(at, 1000000)));
            expectContents(here, target.kind, "old");
            ASSERT_TRUE(file.commit());
        }
        expectContents(here, target.kind, big);
        expectNoLeftovers(here);
    }
}

TEST_F(FileReplacementTest, AnAbandonedReplacementLeavesTheFileAsItWas) {
    for (const Target& target : kTargets) {
        SCOPED_TRACE(target.name);
        const std::string here = make(target.kind);
        {
            FileReplacement file(here + "/out.txt");
            ASSERT_TRUE(file.append(severalMegabytes()));
        }
        expectContents(here, target.kind, "old");
        expectNoLeftovers(here);
    }
}

// The file-size limit stands in for a full disk (and binds root too): a temporary file
// fails at the piece that crosses it, an overwrite in place when it claims its room at
// the commit; either way the old file stays whole.
TEST_F(FileReplacementTest, AFailingWriteFailsEveryLaterStepAndKeepsTheOldFile) {
    for (const Target& target : kTargets) {
        SCOPED_TRACE(target.name);
        const std::string here = make(target.kind);
        ASSERT_TRUE(limitFileSize(100));
        bool committed;
        int error;
        {
            FileReplacement file(here + "/out.txt");
            file.append(std::string(64, 'a'));
            file.append(std::string(4096, 'b'));
            file.append("c");
            committed = file.commit();
            error = errno;
        }
        ASSERT_TRUE(liftLimit(RLIMIT_FSIZE));
        EXPECT_FALSE(committed);
        EXPECT_EQ(error, EFBIG);
        expectContents(here, target.kind, "old");
        expectNoLeftovers(here);
    }
}

TEST_F(FileReplacementTest, ANameThatCannotBeReplacedFailsAtOnce) {
    const std::string here = make(Kind::absent);
    fs::create_directory(here + "/dir");
    FileReplacement directory(here + "/dir");
    EXPECT_TRUE(directory.failed());
    EXPECT_EQ(directory.error(), EISDIR);
    EXPECT_FALSE(directory.append("x"));
    FileReplacement missing(here + "/no/such/out.txt");
    EXPECT_TRUE(missing.failed());
    EXPECT_FALSE(missing.commit());
    EXPECT_EQ(errno, ENOENT);
    expectNoLeftovers(here);
}

}  // namespace
