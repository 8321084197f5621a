// The byte passes work on whole buffered spans at a time. Here they are held against their
// byte-at-a-time definitions on long generated inputs, and against themselves reading the
// same bytes from disk, where the spans end at every buffer refill.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <random>
#include <string>

#include "engine/collapse_line_ends.h"
#include "engine/replace_nul_bytes.h"
#include "engine/strip_tags.h"
#include "engine/translate_quotes.h"
#include "tests/engine/engine_test_support.h"

namespace {

// Markup-like bytes: words and blanks, line ends, tags, comments, references, quotes, NUL
// and high bytes, now and then a tag or comment longer than its limit.
std::string generatedInput(unsigned seed, std::size_t size) {
    static const std::string kPieces[] = {
        "word",
        " ",
        "  ",
        "\r\n",
        "\n",
        "\r",
        " \r\n ",
        "<",
        ">",
        "<p>",
        "<BR>",
        "</td>",
        "<a href=x>",
        "<A HREF=http://y>",
        "<!--",
        "-->",
        "-",
        "<!",
        "&",
        "&amp;",
        "&#233;",
        "&#x4a;",
        "&copy",
        ";",
        "\x85",
        "\x93",
        "\x94",
        "\xb4",
        "\xb4\xb4",
        "\xa0",
        "\xff",
        std::string(1, '\0'),
        "\t",
        "x",
        "0123456789abcdef",
    };
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<int> rare(0, 4000);
    std::string input;
    while (input.size() < size) {
        switch (rare(random)) {
            case 0:
                input += "<" + std::string(10240, 't');
                break;
            case 1:
                input += "<!--" + std::string(10300, '-');
                break;
            default:
                input += kPieces[pick(random)];
        }
    }
    return input;
}

std::string runFromDisk(const StreamPass& pass, const std::string& input) {
    char name[] = "/tmp/delacer-span-XXXXXX";
    const int descriptor = mkstemp(name);
    EXPECT_GE(descriptor, 0);
    close(descriptor);
    writeDiskFile(name, input);
    crt::FILE* in = crt::fopen(name, "rb");
    crt::FILE* out = crt::fopen("span-output", "wb type=memory");
    pass(in, out);
    crt::fclose(in);
    crt::fclose(out);
    unlink(name);
    std::string output = readMemoryFile("span-output");
    crt::remove("span-output");
    return output;
}

void nulBytesByteByByte(crt::FILE* input, crt::FILE* output) {
    for (int c = crt::fgetc(input); !crt::feof(input); c = crt::fgetc(input)) {
        crt::fputc(c == 0 ? ' ' : c, output);
    }
}

void lineEndsByteByByte(crt::FILE* input, crt::FILE* output) {
    bool inRun = false;
    for (int c = crt::fgetc(input); !crt::feof(input); c = crt::fgetc(input)) {
        const bool joins = c == '\r' || c == '\n' || c == ' ';
        if (!joins || !inRun) {
            crt::fputc(joins ? ' ' : c, output);
        }
        inRun = joins;
    }
}

void quotesByteByByte(crt::FILE* input, crt::FILE* output) {
    for (int c = crt::fgetc(input); !crt::feof(input); c = crt::fgetc(input)) {
        switch (c) {
            case 0x85:
                crt::fputs("...", output);
                break;
            case 0x91:
            case 0x92:
            case 0xB9:
                crt::fputc('\'', output);
                break;
            case 0x93:
            case 0x94:
            case 0xB2:
            case 0xB3:
                crt::fputc('"', output);
                break;
            case 0x95:
                crt::fputc('*', output);
                break;
            case 0x96:
            case 0x97:
                crt::fputc('-', output);
                break;
            case 0x99:
            case 0xA0:
                crt::fputc(' ', output);
                break;
            case 0xB4: {
                const int next = crt::fgetc(input);
                crt::fputc('\'', output);
                if (crt::feof(input)) {
                    return;
                }
                if (next != 0xB4) {
                    crt::fputc(next, output);
                }
                break;
            }
            default:
                crt::fputc(c, output);
        }
    }
}

struct PassPair {
    const char* name;
    StreamPass pass;
    StreamPass byteByByte;
};

TEST(PassEquivalence, ByteProcessingPassesMatchTheirDefinition) {
    const PassPair pairs[] = {
        {"nul bytes", replaceNulBytes, nulBytesByteByByte},
        {"line ends", collapseLineEnds, lineEndsByteByByte},
        {"quotes", translateQuotes, quotesByteByByte},
    };
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const std::string input = generatedInput(seed, 300000);
        for (const PassPair& p : pairs) {
            const std::string expected = runStreamPass(p.byteByByte, input);
            EXPECT_TRUE(runStreamPass(p.pass, input) == expected) << p.name << ", seed " << seed;
            EXPECT_TRUE(runFromDisk(p.pass, input) == expected)
                << p.name << " from disk, seed " << seed;
        }
    }
}

// Sequences that a pass reads as one unit, each placed across the point where a disk
// stream's first buffer ends, at every split.
TEST(PassEquivalence, UnitsAcrossABufferRefill) {
    constexpr std::size_t kDiskBuffer = 64 * 1024;
    const std::string units[] = {"\xb4x", "\xb4\xb4\xb4y", "a \r\n  b", "\0\0"};
    const PassPair pairs[] = {
        {"nul bytes", replaceNulBytes, nulBytesByteByByte},
        {"line ends", collapseLineEnds, lineEndsByteByByte},
        {"quotes", translateQuotes, quotesByteByByte},
    };
    for (const std::string& unit : units) {
        for (std::size_t split = 0; split <= unit.size(); ++split) {
            const std::string input = std::string(kDiskBuffer - split, 'p') + unit + "end";
            for (const PassPair& p : pairs) {
                EXPECT_TRUE(runFromDisk(p.pass, input) == runStreamPass(p.byteByByte, input))
                    << p.name << ", split " << split;
            }
        }
    }
}

// The tag pass's text and link output joined, for one set of options.
StreamPass tagsWithOptions(unsigned options) {
    return [chosen = optionsFrom(options)](crt::FILE* input, crt::FILE* output) {
        crt::FILE* links = crt::fopen("span-links", "w type=memory");
        stripTags(input, output, links, chosen);
        crt::fclose(links);
        crt::fputs("|links|", output);
        crt::fputs(readMemoryFile("span-links").c_str(), output);
        crt::remove("span-links");
    };
}

class TagPassEquivalence : public EngineTest {};

TEST_F(TagPassEquivalence, ReadsTheSameFromOneSpanAsFromMany) {
    const unsigned optionSets[] = {kNoOptions, kAddUrl | kMixUrl | kHttp, kNoBr | kAddUrl, kNoNl};
    for (unsigned options : optionSets) {
        const StreamPass tags = tagsWithOptions(options);
        const std::string input = generatedInput(options + 7, 400000);
        EXPECT_TRUE(runFromDisk(tags, input) == runStreamPass(tags, input))
            << "options " << options;
    }
}

TEST_F(TagPassEquivalence, TagsAndCommentsAcrossABufferRefill) {
    constexpr std::size_t kDiskBuffer = 64 * 1024;
    const std::string units[] = {"<a href=x>", "<!-- c -->", "<!DOCTYPE>", "<BR>", "<!-->"};
    const StreamPass tags = tagsWithOptions(kAddUrl | kMixUrl);
    for (const std::string& unit : units) {
        for (std::size_t split = 0; split <= unit.size(); ++split) {
            const std::string input = std::string(kDiskBuffer - split, 'p') + unit + "end";
            EXPECT_TRUE(runFromDisk(tags, input) == runStreamPass(tags, input))
                << unit << ", split " << split;
        }
    }
}

}  // namespace
