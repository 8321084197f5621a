// The string operations the program uses, with their 1-based positions and edge rules.
#include "platform/base/istring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ChangeCase {
    const char* name;
    const char* text;
    const char* pattern;
    const char* replacement;
    // 1-based, with 0 read as 1. A start past the end of the text changes nothing.
    std::size_t start;
    // Counts replacements from the left, so a limit of 1 turns ".htm.htm" into ".htm". npos means
    // no limit.
    std::size_t maxChanges;
    const char* expected;
};

// In "a.htm.htm" the matches sit at 2 and 6, so a search from 3 skips the first and removes the
// second. In "page.htm" a start of 5 leaves exactly the pattern's four characters, while 6 leaves
// three and cannot match. Inserted text is not searched again, or "a" to "aa" would never end.
const ChangeCase changeCases[] = {
    {"every occurrence", "a/b/c", "/", "", 1, IString::npos, "abc"},
    {"start 0 counts as 1", "/a/", "/", "_", 0, IString::npos, "_a_"},
    {"from a start on", "a.htm.htm", ".htm", "", 3, 1, "a.htm"},
    {"at most one", ".htm.htm", ".htm", "", 1, 1, ".htm"},
    {"start beyond the end", "abc", "c", "x", 5, IString::npos, "abc"},
    {"too few characters left", "page.htm", ".htm", "", 6, IString::npos, "page.htm"},
    {"exactly the pattern left", "page.htm", ".htm", "", 5, IString::npos, "page"},
    {"replacement holds the pattern", "aa", "a", "aa", 1, IString::npos, "aaaa"},
    {"case-sensitive", "page.HTM", ".htm", "", 1, IString::npos, "page.HTM"},
};

TEST(IStringOperations, Change) {
    for (const ChangeCase& row : changeCases) {
        IString text(row.text);
        text.change(row.pattern, row.replacement, row.start, row.maxChanges);
        EXPECT_EQ(text.asStdString(), row.expected) << row.name;
    }
}

struct IndexCase {
    const char* name;
    const char* text;
    const char* pattern;
    // Highest position a match may have: in "C:\web\page" the backslashes are at 3 and 7, so a
    // start of 6 gives 3.
    std::size_t start;
    // 0 stands for no match, which is unambiguous because real positions begin at 1.
    std::size_t last;  // lastIndexOf(pattern, start)
};

const IndexCase lastIndexCases[] = {
    {"from the end", "C:\\web\\page", "\\", IString::npos, 7},
    {"start beyond the end", "C:\\web\\page", "\\", 99, 7},
    {"from a start", "C:\\web\\page", "\\", 6, 3},
    {"none", "page", "\\", IString::npos, 0},
    {"empty text", "", "\\", IString::npos, 0},
};

TEST(IStringOperations, LastIndexOf) {
    for (const IndexCase& row : lastIndexCases)
        EXPECT_EQ(IString(row.text).lastIndexOf(IString(row.pattern), row.start), row.last)
            << row.name;
    EXPECT_EQ(IString("a/b/c").lastIndexOf('/'), 4u);
    // The result counts from the beginning of the text, not from the start position.
    EXPECT_EQ(IString("a/b/c").indexOf("/", 3), 4u);
    EXPECT_EQ(IString("a/b/c").indexOf("x"), 0u);
}

TEST(IStringOperations, SubStringAndRemove) {
    EXPECT_EQ(IString("C:\\web\\page").subString(8).asStdString(), "page");
    // One past the last character is still a valid start and gives an empty string.
    EXPECT_EQ(IString("abc").subString(4).asStdString(), "");
    EXPECT_EQ(IString("abcdef").subString(2, 3).asStdString(), "bcd");
    // Without a count, everything from the position to the end goes.
    EXPECT_EQ(IString("abcdef").remove(4).asStdString(), "abc");
    EXPECT_EQ(IString("abcdef").remove(2, 2).asStdString(), "adef");
    EXPECT_EQ(IString("abc").remove(9).asStdString(), "abc");
}

struct StripCase {
    const char* name;
    const char* text;
    IStringEnum::StripMode mode;
    const char* expected;
};

// Inner blanks stay. The bytes 0xa0 and 0xff are negative where char is signed, and must still not
// pass as white space.
const StripCase whiteSpaceCases[] = {
    {"both ends", " \t a b \r\n\v\f", IStringEnum::both, "a b"},
    {"end only", "  a  ", IStringEnum::trailing, "  a"},
    {"start only", "  a  ", IStringEnum::leading, "a  "},
    {"all white", " \t ", IStringEnum::trailing, ""},
    {"high bytes are not white", "a\xa0\xff", IStringEnum::trailing, "a\xa0\xff"},
};

TEST(IStringOperations, StripWithTest) {
    for (const StripCase& row : whiteSpaceCases) {
        IString text(row.text);
        text.stripWithTest(IStringTest(isWhiteSpace), row.mode);
        EXPECT_EQ(text.asStdString(), row.expected) << row.name;
    }
    EXPECT_EQ(IString("  x ").strip().asStdString(), "x");
}

TEST(IStringOperations, StripCharacters) {
    EXPECT_EQ(IString("D:\\out\\\\").stripCharacters("\\", IStringEnum::trailing).asStdString(),
              "D:\\out");
    // Stripping stops at the first character outside the given set, so the backslash before the
    // semicolons survives.
    EXPECT_EQ(IString("C:\\dir\\;;;").stripCharacters(";", IStringEnum::trailing).asStdString(),
              "C:\\dir\\");
    EXPECT_EQ(IString(";;").stripCharacters(";", IStringEnum::trailing).asStdString(), "");
}

}  // namespace
