// Reading: fgetc, feof, fgets and ungetc, the same on memory and disk streams.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/crt/stream.h"

namespace {

// Runs one set of reading tests twice, on a memory stream and on a disk stream, with Kind as the
// test parameter. openWith hides the difference: it stores the given bytes, closes the writer and
// returns a binary stream standing at the first byte. From there the tests use the same calls for
// both kinds and expect the same results. A test closes its stream before it ends, since TearDown
// then deletes the file behind it.
enum class Kind { Memory, Disk };

class StreamReadTest : public ::testing::TestWithParam<Kind> {
  protected:
    void TearDown() override {
        if (GetParam() == Kind::Memory) {
            crt::remove("read-test");
        }
        if (!diskName_.empty()) {
            unlink(diskName_.c_str());
        }
    }

    // A stream that reads bytes from its first one.
    crt::FILE* openWith(const std::string& bytes) {
        if (GetParam() == Kind::Memory) {
            // Later calls in one test use the same name again, and "wb" empties it. The stream
            // from the call before must be closed by then, or this open fails.
            crt::FILE* out = crt::fopen("read-test", "wb type=memory");
            crt::fwrite(bytes.data(), 1, bytes.size(), out);
            crt::fclose(out);
            return crt::fopen("read-test", "rb type=memory");
        }
        char name[] = "/tmp/crt-read-XXXXXX";
        const int descriptor = mkstemp(name);
        // EXPECT and not ASSERT, because ASSERT works only in functions returning void.
        EXPECT_EQ(write(descriptor, bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
        close(descriptor);
        diskName_ = name;
        return crt::fopen(name, "rb");
    }

  private:
    std::string diskName_;
};

TEST_P(StreamReadTest, FgetcGivesEveryByteAndEndOfFileOnlyAfterAFailedRead) {
    // The explicit length keeps the zero byte and the 'z' after it, where a plain C string would
    // stop.
    crt::FILE* in = openWith(std::string("a\xff\x1a\0z", 5));
    ASSERT_NE(in, nullptr);
    for (int expected : {int{'a'}, 0xFF, 0x1A, 0, int{'z'}}) {
        EXPECT_EQ(crt::fgetc(in), expected);
        // This holds after the last byte too: reading 'z' does not set the end state, only the
        // next read that finds nothing does.
        EXPECT_FALSE(crt::feof(in)) << "after byte " << expected;
    }
    EXPECT_EQ(crt::fgetc(in), -1);
    EXPECT_TRUE(crt::feof(in));
    EXPECT_EQ(crt::fgetc(in), -1);
    EXPECT_TRUE(crt::feof(in));
    crt::fclose(in);
}

struct Piece {
    const char* text;  // nullptr: fgets returned nullptr
    // What feof says after this fgets. "cd" without an LF gives true, because fgets had to run
    // into the end to know the piece was over; "cd\n" gives false.
    bool endOfFile;
};

struct FgetsCase {
    const char* name;
    std::string input;
    // Room including the closing zero: 4 leaves three characters, so "abcdefg\n" comes as "abc",
    // "def", "g\n".
    int size;
    std::vector<Piece> pieces;
};

TEST_P(StreamReadTest, FgetsReadsPiecesUpToAnLfOrTheRoom) {
    const FgetsCase cases[] = {
        {"lines", "ab\ncd\n", 10, {{"ab\n", false}, {"cd\n", false}, {nullptr, true}}},
        {"last piece without lf", "ab\ncd", 10, {{"ab\n", false}, {"cd", true}, {nullptr, true}}},
        {"room of four", "abcdefg\n", 4, {{"abc", false}, {"def", false}, {"g\n", false}}},
        {"line filling the room", "abc\n", 4, {{"abc", false}, {"\n", false}, {nullptr, true}}},
        {"empty input", "", 10, {{nullptr, true}}},
        {"empty lines", "\n\n", 10, {{"\n", false}, {"\n", false}, {nullptr, true}}},
        {"cr is no line end", "a\rb\n", 10, {{"a\rb\n", false}}},
    };
    for (const FgetsCase& c : cases) {
        SCOPED_TRACE(c.name);
        crt::FILE* in = openWith(c.input);
        ASSERT_NE(in, nullptr);
        for (const Piece& piece : c.pieces) {
            char buffer[16];
            // A known filling shows whether an fgets that returns nullptr has left the buffer
            // alone.
            std::fill(std::begin(buffer), std::end(buffer), '#');
            char* got = crt::fgets(buffer, c.size, in);
            if (piece.text) {
                ASSERT_EQ(got, buffer);
                EXPECT_STREQ(buffer, piece.text);
            } else {
                EXPECT_EQ(got, nullptr);
                EXPECT_EQ(buffer[0], '#');  // untouched
            }
            EXPECT_EQ(static_cast<bool>(crt::feof(in)), piece.endOfFile);
        }
        crt::fclose(in);
    }
}

TEST_P(StreamReadTest, UngetcPushesOneByteBackAsTheNextRead) {
    crt::FILE* in = openWith("ab\n");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(crt::fgetc(in), 'a');
    // The byte pushed back need not be the one just read, and it does not change the input: 'b'
    // still follows.
    EXPECT_EQ(crt::ungetc('x', in), 'x');
    EXPECT_EQ(crt::ungetc('y', in), -1);  // one byte only
    EXPECT_EQ(crt::fgetc(in), 'x');
    EXPECT_EQ(crt::fgetc(in), 'b');
    EXPECT_EQ(crt::ungetc('b', in), 'b');
    char buffer[8];
    // fgets takes the pushed-back 'b' first and then goes on with the stored LF.
    EXPECT_STREQ(crt::fgets(buffer, 8, in), "b\n");
    EXPECT_EQ(crt::fgetc(in), -1);
    ASSERT_TRUE(crt::feof(in));
    // At the end a pushed-back byte is read again and clears the end-of-file state.
    EXPECT_EQ(crt::ungetc(0xFF, in), 0xFF);
    EXPECT_FALSE(crt::feof(in));
    EXPECT_EQ(crt::fgetc(in), 0xFF);
    EXPECT_EQ(crt::fgetc(in), -1);
    EXPECT_TRUE(crt::feof(in));
    EXPECT_EQ(crt::ungetc(-1, in), -1);
    crt::fclose(in);
}

TEST_P(StreamReadTest, LongInputReadsWholeAcrossBufferRefills) {
    std::string input;
    for (int line = 0; input.size() < 300000; ++line) {
        // Lines of 0 to 996 characters against a buffer with room for 599, so some arrive whole
        // and others in pieces. The text has no zero byte, so each piece can be appended as a C
        // string.
        input += std::string(static_cast<std::size_t>(line % 997), 'a' + line % 26) + "\n";
    }
    crt::FILE* in = openWith(input);
    ASSERT_NE(in, nullptr);
    std::string back;
    char buffer[600];
    while (crt::fgets(buffer, sizeof buffer, in)) {
        back += buffer;
        // Mixing in fgetc shows that both calls move the same position. The feof test keeps the -1
        // of the last read out of the result.
        const int c = crt::fgetc(in);
        if (!crt::feof(in)) {
            back += static_cast<char>(c);
        }
    }
    EXPECT_EQ(back, input);
    crt::fclose(in);
}

TEST_P(StreamReadTest, InputSpansGiveTheBytesFgetcWouldGive) {
    std::string input;
    for (int i = 0; input.size() < 200000; ++i) {
        // 31 is odd, so every run of 256 bytes holds each byte value once, zero and 0xFF included.
        input += static_cast<char>(i * 31 % 256);
    }
    crt::FILE* in = openWith(input);
    ASSERT_NE(in, nullptr);
    std::string back;
    back += static_cast<char>(crt::fgetc(in));
    crt::ungetc('x', in);  // a pushed-back byte is a span of its own
    const unsigned char* bytes = nullptr;
    std::size_t count = crt::inputSpan(in, &bytes);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(bytes[0], 'x');
    // Drops the 'x', which is not part of the input and so is not added to back. The next span
    // starts at the second input byte.
    crt::consumeInput(in, 1);
    while ((count = crt::inputSpan(in, &bytes)) != 0) {
        EXPECT_FALSE(crt::feof(in));
        // Take part of each span through the span, the rest through fgetc.
        const std::size_t taken = count / 2;
        back.append(reinterpret_cast<const char*>(bytes), taken);
        crt::consumeInput(in, taken);
        for (std::size_t i = taken; i < count; ++i) {
            back += static_cast<char>(crt::fgetc(in));
        }
    }
    EXPECT_TRUE(crt::feof(in));
    EXPECT_EQ(crt::fgetc(in), -1);
    EXPECT_EQ(back, input);
    crt::fclose(in);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, StreamReadTest, ::testing::Values(Kind::Memory, Kind::Disk),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             // These words end the test names in place of 0 and 1. They must be
                             // unique and hold only letters, digits or underscores.
                             return info.param == Kind::Memory ? "Memory" : "Disk";
                         });

}  // namespace
