// Disk streams: binary and text writing, open failures, flushing.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/crt/stream.h"

namespace {

// Writes files through the crt stream calls and compares them byte for byte with what a binary
// std::ifstream reads back, so the streams under test are not used to check their own output.
// Every test runs in a fresh directory under /tmp and keeps its output under the one name "file",
// which TearDown removes again. Short contents go through writeThrough, while tests that need an
// open stream between calls handle it themselves. The two tests of reserved room share
// writeLinesIntoRoom, which fills the buffer directly and returns the bytes to expect.
class DiskStreamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/crt-disk-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        directory_ = pattern;
    }
    void TearDown() override {
        // rmdir removes only an empty directory, so the file goes first; a test that made no file
        // just lets unlink fail.
        unlink(path("file").c_str());
        rmdir(directory_.c_str());
    }

    std::string path(const char* name) const { return directory_ + "/" + name; }

    static std::string bytesOf(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The assertion returns from this helper only, so after a failed open the calling test still
    // goes on to its own comparison.
    void writeThrough(const char* mode, const std::string& bytes) {
        crt::FILE* out = crt::fopen(path("file").c_str(), mode);
        ASSERT_NE(out, nullptr);
        crt::fwrite(bytes.data(), 1, bytes.size(), out);
        crt::fclose(out);
    }

    std::string directory_;
};

TEST_F(DiskStreamTest, TextModeWritesEveryLfAsCrLfAndBinaryModeNothing) {
    // Holds a lone LF, an LF that already has a CR, an empty line, 0x1A and 0xFF. Text mode looks
    // at the LF alone, so CR LF becomes CR CR LF: three LFs turn these 8 bytes into 11.
    const std::string text = std::string("a\nb\r\n\n\x1a", 7) + "\xff";
    struct Case {
        const char* mode;
        std::string stored;
    } cases[] = {
        {"w", std::string("a\r\nb\r\r\n\r\n\x1a", 10) + "\xff"},
        {"wb", text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        writeThrough(c.mode, text);
        EXPECT_EQ(bytesOf(path("file")), c.stored);
    }
    // fputc and fputs translate the same way.
    crt::FILE* out = crt::fopen(path("file").c_str(), "w");
    ASSERT_NE(out, nullptr);
    crt::fputc('\n', out);
    crt::fputs("x\ny", out);
    crt::fclose(out);
    EXPECT_EQ(bytesOf(path("file")), "\r\nx\r\ny");
}

TEST_F(DiskStreamTest, WriteOpenEmptiesAndAppendOpenKeeps) {
    writeThrough("wb", "first");
    // Shorter than the first text on purpose: an open that kept the old bytes would leave "2ndst".
    writeThrough("wb", "2nd");
    EXPECT_EQ(bytesOf(path("file")), "2nd");
    writeThrough("ab", "+more");
    EXPECT_EQ(bytesOf(path("file")), "2nd+more");
}

TEST_F(DiskStreamTest, OpenFailsForMissingFilesDirectoriesAndUnknownModes) {
    EXPECT_EQ(crt::fopen(path("missing").c_str(), "rb"), nullptr);
    // The system's own open accepts a directory for reading, so this refusal takes a check beyond
    // that call.
    EXPECT_EQ(crt::fopen(directory_.c_str(), "rb"), nullptr);
    EXPECT_EQ(crt::fopen(directory_.c_str(), "w"), nullptr);
    EXPECT_EQ(crt::fopen(path("no/such/dir").c_str(), "w"), nullptr);
    EXPECT_EQ(crt::fopen(path("file").c_str(), "r+"), nullptr);
    EXPECT_EQ(crt::fopen(path("file").c_str(), "x"), nullptr);
    EXPECT_EQ(crt::fopen(nullptr, "rb"), nullptr);
}

TEST_F(DiskStreamTest, FlushPutsTheBytesOnDiskBeforeTheClose) {
    crt::FILE* out = crt::fopen(path("file").c_str(), "w");
    ASSERT_NE(out, nullptr);
    crt::fputs("line\n", out);
    EXPECT_EQ(crt::fflush(out), 0);
    // The stream is still open here, so the bytes cannot owe their arrival to fclose.
    EXPECT_EQ(bytesOf(path("file")), "line\r\n");
    crt::fclose(out);
}

TEST_F(DiskStreamTest, LargeWritesArriveWhole) {
    std::string big;
    // The byte values run in a cycle of 256, with 'n' standing in for LF, so lost or shifted bytes
    // show up in the comparison.
    for (int i = 0; big.size() < 500000; ++i) {
        big += static_cast<char>(i % 256 == '\n' ? 'n' : i % 256);
    }
    crt::FILE* out = crt::fopen(path("file").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    for (std::size_t i = 0; i < big.size() / 2; ++i) {
        crt::fputc(static_cast<unsigned char>(big[i]), out);
    }
    // The second half goes out in one call after 250,000 single bytes; both ways of writing must
    // keep their order in one stream.
    crt::fwrite(big.data() + big.size() / 2, 1, big.size() - big.size() / 2, out);
    EXPECT_EQ(crt::fclose(out), 0);
    EXPECT_EQ(bytesOf(path("file")), big);
}

using ReserveRoom = unsigned char* (*)(crt::FILE*, std::size_t);

// Writes 40 lines of 3,000 bytes, a CR among them now and then, each into the room that
// reserve offers and then an LF, across several buffer flushes; returns what the file should
// hold, with lineEnd for each LF.
std::string writeLinesIntoRoom(crt::FILE* stream, ReserveRoom reserve, const char* lineEnd) {
    std::string expected;
    for (int round = 0; round < 40; ++round) {
        // Asks for more than it uses: 5,000 bytes are reserved and 3,000 filled.
        unsigned char* room = reserve(stream, 5000);
        if (!room) {
            ADD_FAILURE() << "no room in round " << round;
            return expected;
        }
        for (int i = 0; i < 3000; ++i) {
            // A CR falls on every seventh byte from the first one on, and the letters shift by one
            // each round, so neighbouring lines differ. No LF is ever put into the room.
            room[i] = static_cast<unsigned char>(i % 7 == 0 ? '\r' : 'a' + (round + i) % 26);
            expected += static_cast<char>(room[i]);
        }
        // The end pointer tells the stream how much of the room was filled. It must be passed
        // before the fputc, so that the LF lands behind the line.
        crt::commitOutput(stream, room + 3000);
        crt::fputc('\n', stream);
        expected += lineEnd;
    }
    return expected;
}

TEST_F(DiskStreamTest, ReservedRoomIsOfferedOnlyWhereNothingIsTranslated) {
    crt::FILE* text = crt::fopen(path("file").c_str(), "w");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(crt::reserveOutput(text, 1), nullptr);
    crt::fclose(text);

    crt::FILE* binary = crt::fopen(path("file").c_str(), "wb");
    ASSERT_NE(binary, nullptr);
    const std::string expected = writeLinesIntoRoom(binary, crt::reserveOutput, "\n");
    // The refused request must leave no trace: the file is still expected to hold just the 40
    // lines, 40 * 3,001 bytes.
    EXPECT_EQ(crt::reserveOutput(binary, 1u << 30), nullptr);  // more than a buffer holds
    crt::fclose(binary);
    EXPECT_EQ(bytesOf(path("file")), expected);
}

// A line's bytes go into a text-mode stream's room as they are; the LF written after them
// still becomes CR LF.
TEST_F(DiskStreamTest, LineRoomOnATextStreamTakesTheLineAsItIs) {
    crt::FILE* text = crt::fopen(path("file").c_str(), "w");
    ASSERT_NE(text, nullptr);
    const std::string expected = writeLinesIntoRoom(text, crt::reserveLineOutput, "\r\n");
    crt::fclose(text);
    EXPECT_EQ(bytesOf(path("file")), expected);
}

TEST_F(DiskStreamTest, TextModeTranslatesLongWritesAcrossBufferFlushes) {
    std::string text;
    std::string stored;
    // Line lengths run from 0 to 299 and start over, so LFs fall at many different offsets in the
    // one long write.
    for (int line = 0; text.size() < 300000; ++line) {
        const std::string body(static_cast<std::size_t>(line % 300), 'a' + line % 26);
        text += body + "\n";
        stored += body + "\r\n";
    }
    writeThrough("w", text);
    EXPECT_EQ(bytesOf(path("file")), stored);
}

}  // namespace
