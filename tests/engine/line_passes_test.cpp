// The line finishing passes: trailing white space, leading empty lines, CRs, the blank-line
// limit, the line pieces and the link list.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/append_link_list.h"
#include "engine/chain_files.h"
#include "engine/limit_blank_lines.h"
#include "engine/normalise_line_breaks.h"
#include "engine/trim_line_ends.h"
#include "tests/engine/engine_test_support.h"

namespace {

// One row of a pass test: the bytes of the step's input file and those expected in its output.
// Both are std::string because some rows hold NUL bytes.
struct LineCase {
    const char* name;
    std::string input;
    std::string expected;
};

// The last step writes its result to disk, so these tests need a directory of their own as well as
// cleared memory files.
class LinePassesTest : public ScratchDirectoryTest {};

TEST_F(LinePassesTest, TrimLineEndsRemovesTrailingWhiteSpaceOfEveryPiece) {
    const std::string letters25000(25000, 'x');
    // A piece ends at an LF or after 10,237 characters, and each piece written gets an LF. 25,000
    // letters make 10237 + 10237 + 4526. With exactly 10,237 letters the source's LF is left over
    // as an empty second piece, hence two LFs. In the NUL row the first piece holds 10,000 z, the
    // NUL and 236 z; the text stops at the NUL, and the remaining 64 z form the next piece. A last
    // piece without an LF is not written.
    const LineCase cases[] = {
        {"blanks, tab and cr", "abc  \t\r\n", "abc\n"},
        {"vt and ff", "a \f\v\n", "a\n"},
        {"white space only", "   \n\t\n", "\n\n"},
        {"high bytes are no white space", "a\xa0\n", "a\xa0\n"},
        {"leading blanks stay", "  a\n", "  a\n"},
        {"cr inside stays", "ab \rcd \n", "ab \rcd\n"},
        {"25,000 letters", letters25000 + "\n",
         std::string(10237, 'x') + "\n" + std::string(10237, 'x') + "\n" + std::string(4526, 'x') +
             "\n"},
        {"exactly one piece", std::string(10237, 'y') + "\n", std::string(10237, 'y') + "\n\n"},
        {"each piece trimmed", std::string(10236, 'y') + " \n", std::string(10236, 'y') + "\n\n"},
        {"last piece without lf", "a\nb", "a\n"},
        {"a nul ends the piece's text", bytes("ab\0 cd  \nx\0\n\0\n"), "ab\nx\n\n"},
        {"a nul in a piece of full length",
         std::string(10000, 'z') + bytes("\0") + std::string(300, 'z') + "\n",
         std::string(10000, 'z') + "\n" + std::string(64, 'z') + "\n"},
        {"empty", "", ""},
    };
    for (const LineCase& c : cases) {
        // The cases share the same file names: a successful step removes its input and writes its
        // output from the start.
        writeMemoryFile(kDecodedFile, c.input);
        ASSERT_TRUE(trimLineEnds()) << c.name;
        EXPECT_EQ(readMemoryFile(kTrimmedFile), c.expected) << c.name;
        EXPECT_FALSE(memoryFileExists(kDecodedFile)) << c.name;
    }
}

TEST_F(LinePassesTest, NormaliseLineBreaksDropsLeadingLineEndsAndTurnsCrIntoLf) {
    // Only CR and LF belong to the leading run; a blank ends it and is kept. Further on, CR and LF
    // are each turned into an LF of their own, so "\r\n" becomes two. The 0xff row guards against
    // taking that byte for the end of the file, as a signed char of -1 would be.
    const LineCase cases[] = {
        {"leading line ends", "\r\n\n\rab\n", "ab\n"},
        {"cr inside", "ab\rcd\n", "ab\ncd\n"},
        {"leading blanks stay", "\n  x\n", "  x\n"},
        {"blank ends the leading run", "\n \n", " \n"},
        {"crlf inside becomes two lf", "a\r\nb", "a\n\nb"},
        {"only line ends", "\n\r\n", ""},
        {"high bytes", "\xff\r\xff", "\xff\n\xff"},
    };
    for (const LineCase& c : cases) {
        writeMemoryFile(kTrimmedFile, c.input);
        ASSERT_TRUE(normaliseLineBreaks()) << c.name;
        EXPECT_EQ(readMemoryFile(kNormalisedFile), c.expected) << c.name;
        EXPECT_FALSE(memoryFileExists(kTrimmedFile)) << c.name;
    }
}

TEST_F(LinePassesTest, LimitBlankLinesKeepsOneEmptyLineAndWritesCrLf) {
    // At most two line ends in a row are kept: one closes the line, one makes the empty line. Any
    // other byte starts the count anew, a CR too: in "a\n\r\n\n\n" the CR splits the run into one
    // LF and three, and only the last of the three is dropped.
    const LineCase cases[] = {
        {"three empty lines", "a\n\n\n\nb\n", "a\r\n\r\nb\r\n"},
        {"one empty line", "a\n\nb", "a\r\n\r\nb"},
        {"empty lines at the end", "a\n\n\n\n\n", "a\r\n\r\n"},
        {"line ends only", "\n\n\n", "\r\n\r\n"},
        {"cr is no line end", "a\n\r\n\n\n", "a\r\n\r\r\n\r\n"},
        {"empty", "", ""},
    };
    for (const LineCase& c : cases) {
        writeMemoryFile(kNormalisedFile, c.input);
        crt::FILE* result = limitBlankLines();
        ASSERT_NE(result, nullptr) << c.name;
        // The step hands back its result still open for the next one; it is closed here so that
        // its bytes are on disk before they are read.
        crt::fclose(result);
        EXPECT_EQ(readDiskFile(kResultFile), c.expected) << c.name;
        EXPECT_FALSE(memoryFileExists(kNormalisedFile)) << c.name;
    }
}

TEST_F(LinePassesTest, AppendLinkListAddsTheLinksOnlyWithAddUrl) {
    struct AppendCase {
        const char* name;
        unsigned options;
        const char* links;  // nullptr: no "__URL__"
        // Every row ends with one more line end, whether links were added or not. The blank that
        // closes the link file does not show in the result.
        std::string expected;
    } cases[] = {
        {"links", kAddUrl, "<a href=1>\n<a href=2>\n ", "text\r\n<a href=1>\r\n<a href=2>\r\n\r\n"},
        {"without AddUrl", kNoOptions, "<a href=1>\n ", "text\r\n\r\n"},
        {"no link collected", kAddUrl, " ", "text\r\n\r\n"},
        {"no link file", kAddUrl, nullptr, "text\r\n\r\n"},
        {"references untouched", kAddUrl, "<a href=?a&amp;b>\n ",
         "text\r\n<a href=?a&amp;b>\r\n\r\n"},
    };
    for (const AppendCase& c : cases) {
        // The pass keeps the link file, so the one of the case before is still there and has to be
        // removed for the row without a file.
        if (c.links) {
            writeMemoryFile(kLinkFile, c.links);
        } else if (memoryFileExists(kLinkFile)) {
            crt::remove(kLinkFile);
        }
        crt::FILE* result = crt::fopen(kResultFile, "w");
        ASSERT_NE(result, nullptr);
        // The result is a text stream on disk: this "\n" arrives as "\r\n".
        crt::fputs("text\n", result);
        // The stream passes to appendLinkList: the test does not close it and reads the file from
        // disk straight afterwards.
        appendLinkList(result, optionsFrom(c.options));
        EXPECT_EQ(readDiskFile(kResultFile), c.expected) << c.name;
        if (c.links) {
            EXPECT_EQ(readMemoryFile(kLinkFile), c.links) << c.name;  // kept for next time
        }
    }
}

TEST_F(LinePassesTest, WorkedExampleOfTheLastPasses) {
    // Trimming gives "\n  Title\n\n\n\nBody text\n\n", and normalising takes off the first LF. The
    // limit leaves one empty line after the title and one at the end, and appendLinkList adds the
    // last line end.
    writeMemoryFile(kDecodedFile, "\n  Title  \r\n\n\n\nBody text\n \n");
    ASSERT_TRUE(trimLineEnds());
    ASSERT_TRUE(normaliseLineBreaks());
    crt::FILE* result = limitBlankLines();
    ASSERT_NE(result, nullptr);
    appendLinkList(result, optionsFrom(kNoOptions));
    EXPECT_EQ(readDiskFile(kResultFile), "  Title\r\n\r\nBody text\r\n\r\n\r\n");
}

// A step with the files it opens, output before input. outputInMemory is false for the step whose
// result is a disk file; the checks that reopen or hold the output are left out for it.
struct StepFiles {
    const char* name;
    std::function<bool()> step;
    const char* output;
    const char* input;
    bool outputInMemory;
};

TEST_F(LinePassesTest, EachStepFailsWhenOneOfItsFilesCannotBeOpened) {
    const StepFiles steps[] = {
        {"trim", [] { return bool(trimLineEnds()); }, kTrimmedFile, kDecodedFile, true},
        {"normalise", [] { return bool(normaliseLineBreaks()); }, kNormalisedFile, kTrimmedFile,
         true},
        {"limit",
         [] {
             // The stream is turned into a plain success flag, and closed first so that an
             // unexpected success leaves no file open.
             crt::FILE* result = limitBlankLines();
             if (result) {
                 crt::fclose(result);
             }
             return result != nullptr;
         },
         kResultFile, kNormalisedFile, false},
    };
    for (const StepFiles& s : steps) {
        SCOPED_TRACE(s.name);
        // The round before leaves its output behind as an empty file, and that is this step's
        // input: "__" names aside, trim's output is what normalise reads.
        if (memoryFileExists(s.input)) {
            crt::remove(s.input);
        }
        // The input is missing: the output opened first is closed again.
        EXPECT_FALSE(s.step());
        if (s.outputInMemory) {
            // A memory file that is open cannot be opened by the step, as the held case below
            // relies on; this open therefore shows that the failed step let go of its output.
            crt::FILE* again = crt::fopen(s.output, "w type=memory");
            EXPECT_NE(again, nullptr);
            crt::fclose(again);

            // The output is held open: the input is neither read nor removed.
            writeMemoryFile(s.input, "x\n");
            // The file exists because the open for writing above created it.
            crt::FILE* held = crt::fopen(s.output, "r type=memory");
            ASSERT_NE(held, nullptr);
            EXPECT_FALSE(s.step());
            crt::fclose(held);
            EXPECT_EQ(readMemoryFile(s.input), "x\n");
            crt::remove(s.input);
        }
    }
}

}  // namespace
