// The byte-for-byte passes: NUL bytes, the source's line ends and the typographic quotes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "engine/collapse_line_ends.h"
#include "engine/replace_nul_bytes.h"
#include "engine/translate_quotes.h"
#include "tests/engine/engine_test_support.h"

namespace {

struct ByteCase {
    const char* name;
    std::string input;
    std::string expected;
};

void expectPass(StreamPass pass, const ByteCase& c) {
    EXPECT_EQ(runStreamPass(pass, c.input), c.expected) << c.name;
}

TEST(ReplaceNulBytes, WritesEveryNulAsABlankAndCopiesTheRest) {
    // The counter is an int because a char can't reach 256 and the loop would never end. Byte 0 is
    // the single value whose expected output differs from its input.
    std::string every;
    std::string expected;
    for (int byte = 0; byte < 256; ++byte) {
        every += static_cast<char>(byte);
        expected += byte == 0 ? ' ' : static_cast<char>(byte);
    }
    // Rows holding a NUL go through bytes(), since a std::string made from a plain literal stops
    // at the first NUL: "a\0b" would arrive as "a".
    const ByteCase cases[] = {
        {"nul inside", bytes("a\0b"), "a b"},
        {"nul only", bytes("\0\0"), "  "},
        {"every byte", every, expected},
        {"empty", "", ""},
    };
    for (const ByteCase& c : cases) {
        expectPass(replaceNulBytes, c);
    }
}

TEST(CollapseLineEnds, TurnsEveryRunOfCrLfAndBlanksIntoOneBlank) {
    // A run is made of CR, LF and blanks; a tab, form feed or VT splits it. In "a\t\rb" the tab is
    // copied and the CR after it becomes a blank of its own, giving "a\t b".
    const ByteCase cases[] = {
        {"run inside", "a\r\n\r\n  b", "a b"},
        {"runs at both ends", "\r\nx\r\n", " x "},
        {"tab is no part of a run", "a\t\rb", "a\t b"},
        {"form feed and vt end a run", "a \f \vb", "a \f \vb"},
        {"lone cr and lone lf", "a\rb\nc", "a b c"},
        {"nothing to collapse", "abc\xff", "abc\xff"},
        {"only a run", " \r\n ", " "},
        {"empty", "", ""},
    };
    for (const ByteCase& c : cases) {
        expectPass(collapseLineEnds, c);
    }
}

// Runs pass from a memory file into a text-mode disk stream, which offers no reserved room:
// the pass writes byte by byte there.
std::string runIntoStreamWithoutRoom(void (*pass)(crt::FILE*, crt::FILE*),
                                     const std::string& input) {
    writeMemoryFile("no-room-input", input);
    char name[] = "/tmp/delacer-no-room-XXXXXX";
    const int descriptor = mkstemp(name);
    if (descriptor < 0) {
        ADD_FAILURE() << "no temporary file";
        return {};
    }
    close(descriptor);
    crt::FILE* in = crt::fopen("no-room-input", "rb type=memory");
    crt::FILE* out = crt::fopen(name, "w");
    EXPECT_NE(out, nullptr);
    if (out) {
        pass(in, out);
        // Closing flushes the stream's buffer, so the read below finds the whole output.
        crt::fclose(out);
    }
    crt::fclose(in);
    crt::remove("no-room-input");
    std::string written = readDiskFile(name);
    unlink(name);
    return written;
}

TEST(CollapseLineEnds, WritesTheSameIntoAStreamWithoutRoomToReserve) {
    // The pass swallows each line end, so no LF reaches the text-mode stream to be widened. The
    // blanks around the tab both stay because the tab parts them into two runs of one.
    const std::string input = "one  two\r\n\r\nthree \t four\n";
    const std::string written = runIntoStreamWithoutRoom(collapseLineEnds, input);
    // Comparing the two ways of writing would miss an error they share, hence the literal as well.
    EXPECT_EQ(written, runStreamPass(collapseLineEnds, input));
    EXPECT_EQ(written, "one two three \t four ");
}

TEST(TranslateQuotes, WritesTheSameIntoAStreamWithoutRoomToReserve) {
    // No LF, which a text-mode stream would widen.
    const std::string input =
        "\x93"
        "a\x85\xb4\x93\xb4\xb4x\xe9\xa0plain ascii words\xb4";
    const std::string written = runIntoStreamWithoutRoom(translateQuotes, input);
    EXPECT_EQ(written, runStreamPass(translateQuotes, input));
    // The first 0x93 becomes a double quote, while the second stays as it is because it follows an
    // acute.
    EXPECT_EQ(written, "\"a...'\x93'x\xe9 plain ascii words'");
}

TEST(TranslateQuotes, MapsTheTypographicBytesToAscii) {
    // An acute, 0xb4, becomes ' and takes the following byte with it: a second acute is dropped,
    // another byte is copied untranslated. For "\xb4\xb4\xb4x" the first acute writes ' and drops
    // the second, the third writes ' and x follows, giving ''x.
    const ByteCase cases[] = {
        {"curly double quotes", "\x93Hi\x94", "\"Hi\""},
        {"curly single quotes and 0xb9", "\x91x\x92\xb9", "'x''"},
        {"0xb2 and 0xb3", "\xb2\xb3", "\"\""},
        {"ellipsis", "a\x85", "a..."},
        {"bullet", "\x95", "*"},
        {"dashes", "\x96\x97", "--"},
        {"trade mark and no-break space", "\x99\xa0", "  "},
        {"untouched neighbours", "\x84\x86\x90\x98\x9b\x9f\xa1\xb1\xb5\xb8\xba\xff",
         "\x84\x86\x90\x98\x9b\x9f\xa1\xb1\xb5\xb8\xba\xff"},
        {"acute then letter", "\xb4s", "'s"},
        {"acute pair", "\xb4\xb4", "'"},
        {"acute three times", "\xb4\xb4\xb4x", "''x"},
        {"acute passes the next byte untranslated", "\xb4\x93", "'\x93"},
        {"acute before 0xff", "\xb4\xff", "'\xff"},
        {"acute at the end", "ab\xb4", "ab'"},
        {"empty", "", ""},
    };
    for (const ByteCase& c : cases) {
        expectPass(translateQuotes, c);
    }
}

TEST(TranslateQuotes, AfterCollapsingAnAcuteBeforeALineEndKeepsTheBlank) {
    // Collapsing leaves the acute followed by one blank, which the acute then passes on unchanged.
    const std::string collapsed = runStreamPass(collapseLineEnds, "it\xb4\r\ns");
    EXPECT_EQ(runStreamPass(translateQuotes, collapsed), "it' s");
}

}  // namespace
