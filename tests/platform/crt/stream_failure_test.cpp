// Streams whose writes or reads fail: the failure stays with the stream and is reported by
// fflush and fclose with its errno; every later write fails as well; the next stream works.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/crt/stream.h"
#include "tests/support/resource_limits.h"

namespace {

class StreamFailureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/crt-failure-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
    }
    void TearDown() override {
        EXPECT_TRUE(liftLimit(RLIMIT_FSIZE));
        unlink(path("file").c_str());
        rmdir(directory_.c_str());
    }

    std::string path(const char* name) const { return directory_ + "/" + name; }

    static std::string bytesOf(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string directory_;
};

// More than a stream buffers, so that the writes reach the file before the close.
const std::string kLongText(300 * 1024, 'x');

struct WriteCase {
    const char* name;
    const char* mode;
    bool flushFirst;  // the failure seen by fflush, then again by fclose
};

const WriteCase kWriteCases[] = {
    {"binary, failure at the close", "wb", false},
    {"text, failure at the close", "w", false},
    {"binary, failure at the flush", "wb", true},
    {"append, failure at the flush", "ab", true},
};

TEST_F(StreamFailureTest, AFullDiskIsReportedByFlushAndClose) {
    for (const WriteCase& c : kWriteCases) {
        SCOPED_TRACE(c.name);
        crt::FILE* out = crt::fopen("/dev/full", c.mode);
        ASSERT_NE(out, nullptr);
        crt::fwrite(kLongText.data(), 1, kLongText.size(), out);
        // Once a write is lost, nothing written later is taken.
        EXPECT_EQ(crt::fputc('y', out), -1);
        EXPECT_EQ(crt::fputs("more", out), -1);
        if (c.flushFirst) {
            errno = 0;
            EXPECT_EQ(crt::fflush(out), -1);
            EXPECT_EQ(errno, ENOSPC);
        }
        errno = 0;
        EXPECT_EQ(crt::fclose(out), -1);
        EXPECT_EQ(errno, ENOSPC);
    }
}

// A write short of a buffer fails only when the buffer goes to the file.
TEST_F(StreamFailureTest, ABufferedWriteFailsAtTheFlush) {
    crt::FILE* out = crt::fopen("/dev/full", "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(crt::fputc('a', out), 'a');
    EXPECT_EQ(crt::fflush(out), -1);
    EXPECT_EQ(crt::fputc('b', out), -1);
    EXPECT_EQ(crt::fclose(out), -1);
}

TEST_F(StreamFailureTest, AFileSizeLimitFailsTheWriteAndTheNextStreamWorks) {
    ASSERT_TRUE(limitFileSize(64 * 1024));
    crt::FILE* out = crt::fopen(path("file").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    crt::fwrite(kLongText.data(), 1, kLongText.size(), out);
    errno = 0;
    EXPECT_EQ(crt::fclose(out), -1);
    EXPECT_EQ(errno, EFBIG);
    EXPECT_LE(bytesOf(path("file")).size(), 64u * 1024);

    ASSERT_TRUE(liftLimit(RLIMIT_FSIZE));
    out = crt::fopen(path("file").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    crt::fwrite(kLongText.data(), 1, kLongText.size(), out);
    EXPECT_EQ(crt::fclose(out), 0);
    EXPECT_EQ(bytesOf(path("file")), kLongText);
}

// A read that fails ends the input like its end, but the close reports it: the bytes read
// were not all of the file.
TEST_F(StreamFailureTest, AFailedReadIsReportedByTheClose) {
    crt::FILE* in = crt::fopen("/proc/self/mem", "rb");  // address 0 cannot be read
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(crt::fgetc(in), -1);
    EXPECT_TRUE(crt::feof(in));
    errno = 0;
    EXPECT_EQ(crt::fclose(in), -1);
    EXPECT_EQ(errno, EIO);
}

TEST_F(StreamFailureTest, AFailedOpenSaysWhy) {
    crt::FILE* held = crt::fopen("held", "w type=memory");
    ASSERT_NE(held, nullptr);
    const struct {
        const char* name;
        const char* mode;
        int error;
    } cases[] = {
        {"missing", "r type=memory", ENOENT},
        {"held", "w type=memory", EBUSY},
        {"/no/such/directory/file", "w", ENOENT},
        {"/tmp", "rb", EISDIR},
        {"file", "r+", EINVAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errno = 0;
        EXPECT_EQ(crt::fopen(c.name, c.mode), nullptr);
        EXPECT_EQ(errno, c.error);
    }
    crt::fclose(held);
    EXPECT_EQ(crt::remove("held"), 0);
}

// The child's address space is limited; it reports what it saw in its exit status.
int writeBeyondTheAddressSpace() {
    constexpr std::size_t kSpare = 64u << 20;
    if (!limitAddressSpace(kSpare)) {
        return 10;
    }
    crt::FILE* out = crt::fopen("big", "wb type=memory");
    if (!out) {
        return 11;
    }
    const std::string chunk(1 << 20, 'm');
    for (std::size_t written = 0; written < 2 * kSpare; written += chunk.size()) {
        crt::fwrite(chunk.data(), 1, chunk.size(), out);
    }
    errno = 0;
    if (crt::fclose(out) != -1 || errno != ENOMEM) {
        return 12;
    }
    // What the file could not get is given back; a file of ordinary size works again.
    if (crt::remove("big") != 0) {
        return 13;
    }
    crt::trimSpareMemory(0);
    out = crt::fopen("small", "wb type=memory");
    if (!out || crt::fwrite(chunk.data(), 1, chunk.size(), out) != chunk.size() ||
        crt::fclose(out) != 0) {
        return 14;
    }
    return 0;
}

TEST_F(StreamFailureTest, AMemoryFileThatCannotGetStorageFailsItsWrites) {
    if (!kAddressSpaceCanBeLimited) {
        GTEST_SKIP() << "the sanitizer's reserved address space leaves no room for a limit";
    }
    EXPECT_EQ(exitStatusInChild(writeBeyondTheAddressSpace), 0);
}

}  // namespace
