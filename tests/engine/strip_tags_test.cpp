// The tag and comment pass: the tag table, comments, the limits and the link lines.
#include "engine/strip_tags.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/tag_table.h"
#include "tests/engine/engine_test_support.h"

namespace {

struct TagOutput {
    std::string text;
    std::string links;
};

// Runs the pass once over memory files and gives back both outputs whole, closing blanks included.
TagOutput runStripTags(const std::string& input, unsigned options) {
    writeMemoryFile("tags-input", input);
    crt::FILE* in = crt::fopen("tags-input", "rb type=memory");
    // Memory streams opened with "w" keep LF as it is, so the expected texts show exactly what the
    // pass wrote.
    crt::FILE* text = crt::fopen("tags-text", "w type=memory");
    crt::FILE* links = crt::fopen("tags-links", "w type=memory");
    stripTags(in, text, links, optionsFrom(options));
    crt::fclose(in);
    crt::fclose(text);
    crt::fclose(links);
    // Read only after the streams are closed, then removed, so that no case sees the files of
    // another.
    TagOutput output{readMemoryFile("tags-text"), readMemoryFile("tags-links")};
    for (const char* name : {"tags-input", "tags-text", "tags-links"}) {
        crt::remove(name);
    }
    return output;
}

// Rows give the outputs without the blank the pass writes last to each.
struct TagCase {
    const char* name;
    std::string input;
    unsigned options;
    std::string text;
    std::string links;
};

class StripTagsTest : public EngineTest {
  protected:
    void expectCases(const TagCase* cases, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const TagCase& c = cases[i];
            const TagOutput got = runStripTags(c.input, c.options);
            // The closing blank is added here, for both outputs, which is why a row with no links
            // has "" and not " ".
            EXPECT_EQ(got.text, c.text + " ") << c.name;
            EXPECT_EQ(got.links, c.links + " ") << c.name;
        }
    }
    // Takes the count from the array itself, so that rows can be added without touching a number.
    template <std::size_t N>
    void expectCases(const TagCase (&cases)[N]) {
        expectCases(cases, N);
    }
};

const std::string kNotice = "html comment may not be terminated\n";

TEST_F(StripTagsTest, OnlyBareTagsOfTheTableBreakTheText) {
    // The upper-cased tag must equal a table row as a whole: "<BR" does, while "<BR ", "<BR/" and
    // "<BR CLEAR=all" do not and vanish without a break. In the cells row "</TD" gives the blank
    // and "<TD" the LF. kNoNl changes "<P" only; "</P" still writes "\n\r\n".
    const TagCase cases[] = {
        {"plain tags vanish", "a<B>b</B>c", kNoOptions, "abc", ""},
        {"paragraph", "a<p>b", kNoOptions, "a\n\r\nb", ""},
        {"paragraph end", "a</P>b", kNoOptions, "a\n\r\nb", ""},
        {"attribute", "a<P ALIGN=center>b", kNoOptions, "ab", ""},
        {"br with attribute", "a<BR CLEAR=all>b", kNoOptions, "ab", ""},
        {"br with slash", "a<BR/>b", kNoOptions, "ab", ""},
        {"br with blank", "a<BR >b", kNoOptions, "ab", ""},
        {"br", "a<br>b", kNoOptions, "a\nb", ""},
        {"br as blank", "a<BR>b", kNoBr, "a b", ""},
        {"bare br only as blank", "a<BR CLEAR=all>b", kNoBr, "ab", ""},
        {"paragraph without source line ends", "a<P>b", kNoNl, "a\n\nb", ""},
        {"paragraph end without source line ends", "a</P>b", kNoNl, "a\n\r\nb", ""},
        {"cells", "a</TD><TD>b", kNoOptions, "a \nb", ""},
        {"rows", "a</tr><tr>b", kNoOptions, "a \nb", ""},
        {"line tags", "<hr><Lh><li><dt><dd>", kNoOptions, "\n\n\n\n\n", ""},
        {"heading ends", "</h1></h2></h3></h4></h5></h6>", kNoOptions, "\n\n\n\n\n\n", ""},
        {"heading starts vanish", "<h1><H2>", kNoOptions, "", ""},
        {"preformatted", "<pre>x</PRE>", kNoOptions, "\nx\n", ""},
        {"empty tag", "x<>y", kNoOptions, "xy", ""},
        {"declaration", "a<!DOCTYPE html>b", kNoOptions, "ab", ""},
        {"single dash", "a<!-x>b<!->c", kNoOptions, "abc", ""},
        {"high bytes in a tag", "a<\xff\x80>b", kNoOptions, "ab", ""},
        {"close sign outside a tag", "a>b&amp;\r\n", kNoOptions, "a>b&amp;\r\n", ""},
        {"references stay", "&lt;B&gt;", kNoOptions, "&lt;B&gt;", ""},
    };
    expectCases(cases);
}

TEST_F(StripTagsTest, UnfinishedTagsAreGivenBackAsText) {
    // The input ends before a ">", so the characters come back as text. The link row shows that
    // such a tag is not collected, even with both link options on.
    const TagCase cases[] = {
        {"open tag at the end", "a<B", kNoOptions, "a<B", ""},
        {"lone sign at the end", "a<", kNoOptions, "a<", ""},
        {"declaration at the end", "a<!", kNoOptions, "a<!", ""},
        {"dash at the end", "a<!-", kNoOptions, "a<!-", ""},
        {"link at the end", "a<A HREF=x", kAddUrl | kMixUrl, "a<A HREF=x", ""},
    };
    expectCases(cases);
}

TEST_F(StripTagsTest, CommentsEndAtTheirFirstCloseSign) {
    // In "a<!-- 1 > 2 -->b" the comment is over at the first ">", and " 2 -->b" is text. With tags
    // inside, the ">" of "<P>" ends it, so the link after that is read as a real tag and
    // collected. A comment that is never closed takes the rest of the input with it and leaves the
    // notice.
    const TagCase cases[] = {
        {"comment", "a<!-- note -->b", kNoOptions, "ab", ""},
        {"shortest comment", "a<!-->b", kNoOptions, "ab", ""},
        {"close sign inside", "a<!-- 1 > 2 -->b", kNoOptions, "a 2 -->b", ""},
        {"a tag inside ends it", "a<!-- <P> <A HREF=x> -->b", kAddUrl, "a  -->b", "<A HREF=x>\n"},
        {"unterminated", "a<!-- open", kNoOptions, "a" + kNotice, ""},
        {"unterminated right after opening", "Text<!--", kNoOptions, "Text" + kNotice, ""},
        {"other bytes do not count", "a<!--" + std::string(20000, 'x') + ">b", kNoOptions, "ab",
         ""},
    };
    expectCases(cases);
}

TEST_F(StripTagsTest, CommentLimitLeavesTheNotice) {
    // Builds a comment from its opening, the given number of further dashes and a tail.
    const auto comment = [](std::size_t dashes, const std::string& tail) {
        return "a<!--" + std::string(dashes, '-') + tail;
    };
    // 10,226 characters kept after "<!--" reach the limit.
    const TagCase cases[] = {
        {"10,224 dashes", comment(10224, ">b"), kNoOptions, "ab", ""},
        {"10,225 dashes then the close", comment(10225, ">b"), kNoOptions, "a" + kNotice + "b", ""},
        {"10,226 dashes then the close", comment(10226, ">b"), kNoOptions, "a" + kNotice + ">b",
         ""},
        {"10,230 dashes", comment(10230, ">b"), kNoOptions, "a" + kNotice + "---->b", ""},
        {"10,226 dashes at the end", comment(10226, ""), kNoOptions, "a" + kNotice, ""},
    };
    expectCases(cases);
}

TEST_F(StripTagsTest, TagTextLimit) {
    const std::string name9 = std::string(10228, 'a');   // "<" and these: 10,229 characters
    const std::string name10 = std::string(10229, 'a');  // "<" and these: 10,230 characters
    // At 10,230 characters the tag is given back and the byte read next is lost: the ">" in one
    // row, the "b" of "bc>y" in another. "<A HREF=" has 8 characters, so 10,221 more make the
    // longest link at 10,229, and 10,222 more reach the limit and leave text without a link line.
    const TagCase cases[] = {
        {"10,229 characters are a tag", "x<" + name9 + ">y", kNoOptions, "xy", ""},
        {"10,230 characters drop the close sign", "x<" + name10 + ">y", kNoOptions,
         "x<" + name10 + "y", ""},
        {"the byte at the limit is dropped", "x<" + name10 + "bc>y", kNoOptions,
         "x<" + name10 + "c>y", ""},
        {"longest link", "<A HREF=" + std::string(10221, 'h') + ">", kAddUrl, "",
         "<A HREF=" + std::string(10221, 'h') + ">\n"},
        {"too long for a link", "<A HREF=" + std::string(10222, 'h') + ">", kAddUrl,
         "<A HREF=" + std::string(10222, 'h'), ""},
    };
    expectCases(cases);
}

TEST_F(StripTagsTest, LinksGoToTheLinkLinesAndOptionallyIntoTheText) {
    // kMixUrl alone also fills the link lines, and kHttp only narrows what the other two collect.
    // The bytes 0xe8 and 0xc8 are "h" and "H" with the top bit set: a search that ignores that bit
    // would wrongly find HREF there.
    const TagCase cases[] = {
        {"collected", "<A HREF=p.htm>x</A>", kAddUrl, "x", "<A HREF=p.htm>\n"},
        {"not collected without the options", "<A HREF=p.htm>x</A>", kNoOptions, "x", ""},
        {"only with http", "<A HREF=p.htm>x</A>", kAddUrl | kHttp, "x", ""},
        {"http anywhere, any case", "<a href=http-faq.htm>x</a>", kAddUrl | kHttp, "x",
         "<a href=http-faq.htm>\n"},
        {"http before href", "<a title=http href=y>", kAddUrl | kHttp, "",
         "<a title=http href=y>\n"},
        {"left in the text", "<A HREF=x>y</A>", kMixUrl, "\n<A HREF=x>\ny", "<A HREF=x>\n"},
        {"both", "<A HREF=x>y", kAddUrl | kMixUrl, "\n<A HREF=x>\ny", "<A HREF=x>\n"},
        {"href anywhere", "<IMG SRC=a.gif>b<LINK xhrefy>", kAddUrl, "b", "<LINK xhrefy>\n"},
        {"a link is not classified", "a<BR HREF=x>b", kAddUrl, "ab", "<BR HREF=x>\n"},
        {"references untouched", "<A HREF=a?b=1&amp;c=2>", kAddUrl, "", "<A HREF=a?b=1&amp;c=2>\n"},
        {"two links", "<a href=1>x<a href=2>", kAddUrl, "x", "<a href=1>\n<a href=2>\n"},
        {"no link", "<IMG SRC=a.gif>", kAddUrl | kMixUrl, "", ""},
        {"high bytes are no letters", "<a \xe8ref=x \xc8REF>y", kAddUrl, "y", ""},
        {"long lower-case link", "<a title=\"zzzz\" class=q href=http://e.org/a-z>",
         kAddUrl | kHttp, "", "<a title=\"zzzz\" class=q href=http://e.org/a-z>\n"},
    };
    expectCases(cases);
}

TEST_F(StripTagsTest, EndsEachOutputWithOneBlank) {
    // Even an empty input gives both blanks.
    const TagOutput got = runStripTags("", kNoOptions);
    EXPECT_EQ(got.text, " ");
    EXPECT_EQ(got.links, " ");
}

TEST(TagTable, HoldsTheBreakingTagsInOrderWithTheEndRowLast) {
    constexpr std::size_t kRows = sizeof tagTable / sizeof tagTable[0];
    // The checks below use fixed row numbers, so a wrong count stops the test at once. Adding a
    // tag to the table means changing this number.
    ASSERT_EQ(kRows, 21u);
    // Paragraph tags are told from the others by their row number, so these two must stay first.
    EXPECT_STREQ(tagTable[0].text, "<P");
    EXPECT_STREQ(tagTable[1].text, "</P");
    EXPECT_STREQ(tagTable[kRows - 1].text, " ");
    EXPECT_EQ(tagTable[kRows - 1].value, 0);
    // row + 1 leaves out the end row, whose value is 0.
    for (std::size_t row = 0; row + 1 < kRows; ++row) {
        const std::string text = tagTable[row].text;
        // Ends of cells and rows become a blank, every other tag of the table a line end.
        const bool cellEnd = text == "</TD" || text == "</TR";
        EXPECT_EQ(tagTable[row].value, cellEnd ? ' ' : '\n') << text;
        for (char c : text) {
            // A row with a lower-case letter could never equal an upper-cased tag and would have
            // no effect.
            EXPECT_FALSE(c >= 'a' && c <= 'z') << text;  // compared with upper-cased tags
        }
    }
}

}  // namespace
