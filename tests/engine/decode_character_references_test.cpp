// The reference pass: every form of reference, both table sets, the text limit.
#include "engine/decode_character_references.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/chain_files.h"
#include "tests/engine/engine_test_support.h"

namespace {

// The pass finds its input and output by fixed memory file names, so decode() plants one and
// collects the other.
class DecodeTest : public EngineTest {
  protected:
    // The pass's output without the LF it adds at the end.
    static std::string decode(const std::string& input, std::uint32_t codePage) {
        writeMemoryFile(kTagFreeFile, input);
        EXPECT_TRUE(decodeCharacterReferences(codePage));
        std::string output = readMemoryFile(kDecodedFile);
        // With the output removed, a later call that wrote nothing would read "<no file>" and fail
        // the LF check, not repeat this result.
        crt::remove(kDecodedFile);
        EXPECT_FALSE(output.empty());
        EXPECT_EQ(output.back(), '\n');
        output.pop_back();
        return output;
    }
};

struct DecodeCase {
    const char* input;
    std::string expected;
};

TEST_F(DecodeTest, ReferencesOfEveryFormInBothSets) {
    // A number is normalised before the lookup: leading zeros go, and hexadecimal digits and the x
    // turn upper case. "&#x00E9;" is thus looked up as "&#XE9". Text that is not found is written
    // in that form, so "&#x0d;" comes out as "&#XD;". Names, decimal and hexadecimal numbers have
    // separate tables that need not agree: "&#150;" is found but "&#X96;" is not, and "&shy;" and
    // "&#173;" give different bytes.
    const DecodeCase cases[] = {
        {"&amp;", "&"},
        {"&amp x", "& x"},
        {"&amp", "&"},
        {"&AMP;", "&"},
        {"&Amp;", "&Amp;"},
        {"&lt&gt;", "<>"},
        {"&eacute;", "\x82"},
        {"&#233;", "\x82"},
        {"&#0233;", "\x82"},
        {"&#xe9;", "\x82"},
        {"&#XE9;", "\x82"},
        {"&#x00E9;", "\x82"},
        {"&#0x41;", "A"},
        {"&#x4a;", "J"},
        {"&#13;", "&#13;"},
        {"&#0013;", "&#13;"},
        {"&#x0d;", "&#XD;"},
        {"&#;", "&#;"},
        {"&#0;", "&#;"},
        {"&#x;", "&#X;"},
        {"&;", "&;"},
        {"& x", "& x"},
        {"&", "&"},
        {"&#", "&#"},
        {"&&amp;", "&&"},
        {"&#123456789;", "&#123456789;"},
        {"&#65a;", "&#65a;"},
        {"&xyz;", "&xyz;"},
        {"&#xzz;", "&#XZZ;"},
        {"&abcdefghijk;", "&abcdefghijk;"},
        {"&#256;", "&#256;"},
        {"&#X96;&#X97;", "&#X96;&#X97;"},
        {"&#150;&#151;", "\x2d\xc4"},
        {"&#9;&#10;&#32;&#126;&#146;&#149;", "\t\n ~'\xfe"},
        {"&#xa1;&iexcl;&#161;", "\xad\xad\xad"},
        {"&shy;&#173;", "\xfe-"},
        {"&iquest;&#191;", "\xa8\xa8"},
        {"a&amp;\xff", "a&\xff"},
        {"&\xff", "&\xff"},
        {"&amp\xff", "&\xff"},
        {"&#x20\xff", " \xff"},
    };
    // These references must give the same bytes in both sets; those that differ have their own
    // test below.
    for (std::uint32_t codePage : {437u, 850u}) {
        for (const DecodeCase& c : cases) {
            EXPECT_EQ(decode(c.input, codePage), c.expected) << c.input << " in " << codePage;
        }
    }
}

TEST_F(DecodeTest, TheCodePageChoosesTheSet) {
    struct SetCase {
        const char* input;
        std::string in437;
        std::string in850;
    } cases[] = {
        {"&copy;", " ", "\xb8"},
        {"&reg;", " ", "\xa9"},
        {"&trade;", " ", " "},
        {"&yen;", "\x9d", "\xbe"},
        {"&cent;", "\x9b", "\xbd"},
        {"&Agrave;&#192;&#xC0;", "\x85\x85\x85", "\xb7\xb7\xb7"},
        {"&Atilde;&#227;", "Aa", "\xc7\xc6"},
        {"&THORN;&thorn;&#222;&#254;", "Tt  ", "\xe8\xe7\xe8\xe7"},
        {"&brvbar;&#166;", "||", "|\xdd"},
        {"&frac34;", "&frac34;", "\xf3"},
        {"&para;&sect;&#182;&#167;", "\x14\x15\x14\x15", "\x14\x15\x14\x15"},
        {"&nbsp;&#160;&#xA0;", "   ", "   "},
    };
    for (const SetCase& c : cases) {
        EXPECT_EQ(decode(c.input, 437), c.in437) << c.input;
        EXPECT_EQ(decode(c.input, 850), c.in850) << c.input;
        // Any page other than 850 must decode as 437 does, including 0 and pages that really
        // exist.
        for (std::uint32_t other : {0u, 852u, 865u, 1252u}) {
            EXPECT_EQ(decode(c.input, other), c.in437) << c.input << " in " << other;
        }
    }
}

// Leading zeros are dropped before they take up room, so "&#00000000000065;" still gives "A". For
// hexadecimal the "&#X" counts too: seven digits fill the ten characters, and the eighth in
// "&#x12345678;" is already plain text.
TEST_F(DecodeTest, ReferenceTextLimit) {
    // "&" and nine name characters fill the text; the tenth is read as plain text again.
    const DecodeCase cases[] = {
        {"&abcdefghi;", "&abcdefghi;"},   {"&abcdefghij;", "&abcdefghij;"},
        {"&#12345678;", "&#12345678;"},   {"&#X1234567;", "&#X1234567;"},
        {"&#x12345678;", "&#X12345678;"}, {"&#00000000000065;", "A"},
        {"&#x0000000000041;", "A"},       {"&frac34x;", "&frac34x;"},
    };
    for (const DecodeCase& c : cases) {
        EXPECT_EQ(decode(c.input, 850), c.expected) << c.input;
    }
}

TEST_F(DecodeTest, CopiesPlainTextAndRemovesItsInput) {
    std::string every;
    for (int byte = 1; byte < 256; ++byte) {
        // An ampersand would start a reference, so it is left out of the bytes that must pass
        // unchanged.
        if (byte != '&') {
            every += static_cast<char>(byte);
        }
    }
    EXPECT_EQ(decode(every, 437), every);
    // Success consumes the input file; the last test shows that a failed open leaves it in place.
    EXPECT_FALSE(memoryFileExists(kTagFreeFile));
    EXPECT_EQ(decode("", 437), "");
}

TEST_F(DecodeTest, FailsWhenAFileCannotBeOpened) {
    EXPECT_FALSE(decodeCharacterReferences(437));  // no "__tmp__"
    // The output it had opened is closed again: it can be opened for writing.
    crt::FILE* decoded = crt::fopen(kDecodedFile, "wb type=memory");
    // This stream serves twice: opening it proves that the failed call released the output, and
    // holding it makes the next call fail on its output.
    ASSERT_NE(decoded, nullptr);
    writeMemoryFile(kTagFreeFile, "x");
    EXPECT_FALSE(decodeCharacterReferences(437));  // "__tmpc__" held open
    crt::fclose(decoded);
    // The input can still be read whole, so the failed call neither consumed it nor wrote to it.
    EXPECT_EQ(readMemoryFile(kTagFreeFile), "x");
}

}  // namespace
