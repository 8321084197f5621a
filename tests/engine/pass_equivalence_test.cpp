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
#include "engine/tag_table.h"
#include "engine/translate_quotes.h"
#include "tests/engine/engine_test_support.h"

namespace {

// Markup-like bytes: words and blanks, line ends, tags, comments, references, quotes, NUL
// and high bytes, now and then a tag or comment longer than its limit.
std::string generatedInput(unsigned seed, std::size_t size) {
    // Halves such as "<", "<!--" and "-->" stand beside whole tags, so that joining pieces at
    // random also gives unclosed, nested and broken markup. The NUL needs the count constructor: a
    // literal "\0" would make an empty string.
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
        "<hReF>",
        "<Pre>",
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
    // A fixed seed gives the same input on each run of a build, so the seed or options in a
    // failure message are enough to repeat it.
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
    // Both ends count, so each of the two long pieces comes up once in 4001 picks on average. That
    // is several of each in an input of 300,000 bytes.
    std::uniform_int_distribution<int> rare(0, 4000);
    std::string input;
    while (input.size() < size) {
        switch (rare(random)) {
            case 0:
                // With its "<" this passes the tag text limit of 10,230 characters; the dashes
                // below do the same for the comment limit, which counts the "<!--" too.
                input += "<" + std::string(10240, 't');
                break;
            case 1:
                input += "<!--" + std::string(10300, '-');
                break;
            default:
                input += kPieces[pick(random)];
        }
    }
    // The last piece is not cut, so the input can be longer than size, by up to a whole long
    // piece.
    return input;
}

// Runs a pass from a real file, whose bytes reach it one buffer at a time, while runStreamPass
// gives it a memory file. The output goes to a memory file in both cases, so only the reading
// differs.
std::string runFromDisk(const StreamPass& pass, const std::string& input) {
    // mkstemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/delacer-span-XXXXXX";
    const int descriptor = mkstemp(name);
    EXPECT_GE(descriptor, 0);
    // Only the unique name is needed from here on; the file is written and read by name.
    close(descriptor);
    writeDiskFile(name, input);
    // Binary mode, so that CR LF pairs reach the pass unchanged.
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
    // The end shows in feof only after a read has met it, so each loop here reads first, then
    // asks, and writes the byte only if there was one.
    for (int c = crt::fgetc(input); !crt::feof(input); c = crt::fgetc(input)) {
        crt::fputc(c == 0 ? ' ' : c, output);
    }
}

void lineEndsByteByByte(crt::FILE* input, crt::FILE* output) {
    // True while the last byte read was a CR, an LF or a blank. The first byte of such a run is
    // written as a blank and the others are dropped: "a \r\n  b" becomes "a b".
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
        // fgetc gives bytes as 0 to 255, so high bytes compare directly with these constants; a
        // plain char could be negative.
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
            // This byte is read together with the next: two of them make one apostrophe, and any
            // other follower is copied as it is, without being translated itself. "\xb4\xb4\xb4y"
            // gives "''y": a pair, then a single one that takes the y with it.
            case 0xB4: {
                const int next = crt::fgetc(input);
                crt::fputc('\'', output);
                // There is no follower at the end of the input; going on would write the end value
                // as a byte 0xff.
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

// A pass of the engine and its plain definition, which must write the same bytes for any input.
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
        // Long enough for four full refills of a 64 KB buffer and part of a fifth.
        const std::string input = generatedInput(seed, 300000);
        for (const PassPair& p : pairs) {
            const std::string expected = runStreamPass(p.byteByByte, input);
            // Comparing inside EXPECT_TRUE keeps a failure short: the message names the pass and
            // the seed, where EXPECT_EQ would print both long strings.
            EXPECT_TRUE(runStreamPass(p.pass, input) == expected) << p.name << ", seed " << seed;
            EXPECT_TRUE(runFromDisk(p.pass, input) == expected)
                << p.name << " from disk, seed " << seed;
        }
    }
}

// Sequences that a pass reads as one unit, each placed across the point where a disk
// stream's first buffer ends, at every split.
TEST(PassEquivalence, UnitsAcrossABufferRefill) {
    // Has to equal the buffer size of a disk stream. With another value the units would lie inside
    // one buffer and the test would pass without testing a refill.
    constexpr std::size_t kDiskBuffer = 64 * 1024;
    const std::string units[] = {"\xb4x", "\xb4\xb4\xb4y", "a \r\n  b", "\0\0"};
    const PassPair pairs[] = {
        {"nul bytes", replaceNulBytes, nulBytesByteByByte},
        {"line ends", collapseLineEnds, lineEndsByteByByte},
        {"quotes", translateQuotes, quotesByteByByte},
    };
    for (const std::string& unit : units) {
        for (std::size_t split = 0; split <= unit.size(); ++split) {
            // The first split bytes of the unit end the first buffer and the rest begins the
            // second. For "\xb4x" and split 1, 65,535 p's are followed by 0xb4 as the buffer's
            // last byte, and x comes with the refill. Split 0 and the full size put the boundary
            // just before and just after the unit.
            const std::string input = std::string(kDiskBuffer - split, 'p') + unit + "end";
            for (const PassPair& p : pairs) {
                EXPECT_TRUE(runFromDisk(p.pass, input) == runStreamPass(p.byteByByte, input))
                    << p.name << ", split " << split;
            }
        }
    }
}

// The tag pass by its definition: a byte at a time with fgetc, the tag text in a string of
// its own, upper-cased up to its first NUL and searched whole for "HREF" and "HTTP", and the
// rows of the tag table compared one after the other.
class TagsByteByByte {
  public:
    // The streams stay the caller's to close; the options are copied.
    TagsByteByByte(crt::FILE* input, crt::FILE* text, crt::FILE* links,
                   const ConversionOptions& options)
        : input_(input), text_(text), links_(links), options_(options) {}

    // tag() reads on from the same input up to the end of its tag or comment, so this loop
    // continues with the byte after it. If tag() met the end, the next read here meets it again
    // and the loop stops. The closing blanks are written for an empty input too.
    void run() {
        for (int c = crt::fgetc(input_); !ended(); c = crt::fgetc(input_)) {
            if (c == '<') {
                tag();
            } else {
                crt::fputc(c, text_);
            }
        }
        crt::fputc(' ', text_);
        crt::fputc(' ', links_);
    }

  private:
    bool ended() { return crt::feof(input_) != 0; }

    // Stopping at the NUL means that "<BR", a NUL and more bytes compare equal to "<BR", so such a
    // tag still breaks the line.
    static std::string upperCased(const std::string& text) {
        std::string upper = text.c_str();  // up to the first NUL
        for (char& c : upper) {
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        return upper;
    }

    // Called with the "<" already read. Three characters "!--" lead to comment(); after a shorter
    // start such as "<!-x" the text so far is kept, c holds the byte that did not fit, and the
    // loop goes on as for any tag.
    void tag() {
        std::string text = "<";
        int c = crt::fgetc(input_);
        if (c == '!') {
            text += '!';
            c = crt::fgetc(input_);
            if (c == '-') {
                text += '-';
                c = crt::fgetc(input_);
                if (c == '-') {
                    comment();
                    return;
                }
            }
        }
        // c is always one byte ahead of text. When the limit stops the loop, c has been read but
        // not stored, and it is lost, even if it is the ">".
        while (c != '>' && !ended() && text.size() < kTagTextLimit) {
            text += static_cast<char>(c);
            c = crt::fgetc(input_);
        }
        // An unfinished or overlong tag goes back into the text and is neither collected as a link
        // nor classified. fputs stops at a NUL, so bytes after one are not given back.
        if (ended() || text.size() == kTagTextLimit) {
            crt::fputs(text.c_str(), text_);
            return;
        }
        const std::string upper = upperCased(text);
        // HREF and HTTP may stand anywhere in the tag and in either order: "<a title=http href=y>"
        // passes the http option.
        if ((options_.addUrl || options_.mixUrl) && upper.find("HREF") != std::string::npos &&
            (!options_.http || upper.find("HTTP") != std::string::npos)) {
            text += '>';
            crt::fputs(text.c_str(), links_);
            crt::fputc('\n', links_);
            // addUrl alone leaves the text as it is; mixUrl also puts the tag into the text, on a
            // line of its own.
            if (options_.mixUrl) {
                crt::fputc('\n', text_);
                crt::fputs(text.c_str(), text_);
                crt::fputc('\n', text_);
            }
        }
        // Links come here too, but the whole text is compared, so "<BR HREF=x" equals no row and
        // breaks no line.
        classify(upperCased(text));
    }

    void classify(const std::string& upper) {
        // The options come before the table because "<BR" and "<P" have rows there, which would
        // otherwise win. "</P" has no such case and keeps its table output under noNL.
        if (options_.noBR && upper == "<BR") {
            crt::fputc(' ', text_);
            return;
        }
        if (options_.noNL && upper == "<P") {
            crt::fputs("\n\n", text_);
            return;
        }
        for (const EntityEntry* row = tagTable; row->value != 0; ++row) {
            if (upper == row->text) {
                crt::fputc(row->value, text_);
                // The table's first rows are the paragraph tags. They write their LF and then
                // "\r\n", so "a<p>b" becomes "a\n\r\nb", while "<BR" writes the LF alone.
                if (row - tagTable < kParagraphRows) {
                    crt::fputs("\r\n", text_);
                }
                return;
            }
        }
    }

    void comment() {
        // Starting with the opening's two dashes makes the first ">" complete "-->", so "<!-->" is
        // a whole comment. Only dashes and close signs are kept, so other bytes neither part the
        // dashes from the ">" nor count towards the limit.
        std::string kept = "<!--";
        while (kept.compare(kept.size() - 3, 3, "-->") != 0 && kept.size() < kCommentTextLimit) {
            const int c = crt::fgetc(input_);
            if (ended()) {
                break;
            }
            if (c == '-' || c == '>') {
                kept += static_cast<char>(c);
            }
        }
        // The limit alone decides, even when the last character kept was the closing ">"; the
        // notice is then written although the comment did end.
        if (kept.size() == kCommentTextLimit || ended()) {
            crt::fputs("html comment may not be terminated\n", text_);
        }
    }

    crt::FILE* input_;
    crt::FILE* text_;
    crt::FILE* links_;
    const ConversionOptions options_;
};

using TagPassFunction = void (*)(crt::FILE*, crt::FILE*, crt::FILE*, const ConversionOptions&);

// Has the signature of stripTags, so that tagsWithOptions can take either.
void tagsByteByByte(crt::FILE* input, crt::FILE* text, crt::FILE* links,
                    const ConversionOptions& options) {
    TagsByteByByte(input, text, links, options).run();
}

// The tag pass's text and link output joined, for one set of options.
StreamPass tagsWithOptions(unsigned options, TagPassFunction pass = stripTags) {
    // The options are made once, when the pass is built, and kept in the lambda, which may run
    // many times.
    return [chosen = optionsFrom(options), pass](crt::FILE* input, crt::FILE* output) {
        crt::FILE* links = crt::fopen("span-links", "w type=memory");
        pass(input, output, links, chosen);
        crt::fclose(links);
        // The mark keeps the two outputs apart: without it, bytes moved from the end of the text
        // to the start of the links would go unnoticed.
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
        // The seed depends on the options, so each set gets an input of its own.
        const std::string input = generatedInput(options + 7, 400000);
        EXPECT_TRUE(runFromDisk(tags, input) == runStreamPass(tags, input))
            << "options " << options;
    }
}

// NUL bytes included, which the chain takes out before this pass but the pass must bear.
TEST_F(TagPassEquivalence, MatchesItsDefinition) {
    const unsigned optionSets[] = {kNoOptions, kAddUrl | kMixUrl | kHttp, kAddUrl, kNoBr | kMixUrl,
                                   kNoNl | kAddUrl};
    for (unsigned options : optionSets) {
        const std::string input = generatedInput(options + 11, 300000);
        // The definition runs once, from memory; the real pass is held against it from memory and
        // from disk.
        const std::string expected = runStreamPass(tagsWithOptions(options, tagsByteByByte), input);
        EXPECT_TRUE(runStreamPass(tagsWithOptions(options), input) == expected)
            << "options " << options;
        EXPECT_TRUE(runFromDisk(tagsWithOptions(options), input) == expected)
            << "options " << options << " from disk";
    }
}

TEST_F(TagPassEquivalence, TagsAndCommentsAcrossABufferRefill) {
    constexpr std::size_t kDiskBuffer = 64 * 1024;
    const std::string units[] = {"<a href=x>", "<!-- c -->", "<!DOCTYPE>", "<BR>", "<!-->"};
    // With both options a link shows in the text and in the link lines, so a tag read wrongly at
    // the boundary changes both outputs.
    const StreamPass tags = tagsWithOptions(kAddUrl | kMixUrl);
    for (const std::string& unit : units) {
        for (std::size_t split = 0; split <= unit.size(); ++split) {
            // Here the pass is compared with itself, reading from memory, not with the
            // byte-at-a-time definition.
            const std::string input = std::string(kDiskBuffer - split, 'p') + unit + "end";
            EXPECT_TRUE(runFromDisk(tags, input) == runStreamPass(tags, input))
                << unit << ", split " << split;
        }
    }
}

}  // namespace
