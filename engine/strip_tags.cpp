#include "engine/strip_tags.h"

#include <cstdint>
#include <cstring>

#include "engine/byte_blocks.h"
#include "engine/byte_words.h"
#include "engine/copy_until.h"
#include "engine/tag_table.h"
#include "engine/word_index.h"

namespace {

// Room for the longest tag text, the ">" after it and the block that the link search and
// the tag comparison read past the ">".
constexpr std::size_t kTagBufferSize = kTagTextLimit + byte_blocks::kSize;
// A complete tag holds at most kTagTextLimit - 1 characters, "<" included.
static_assert(kTagTextLimit - 1 + byte_blocks::kSize <= kTagBufferSize, "tag buffer too small");

constexpr char kCommentNotice[] = "html comment may not be terminated";

constexpr WordIndex<64> kTagIndex(tagTable);

constexpr std::size_t longestText(const EntityEntry* table) {
    std::size_t longest = 0;
    for (; table->value != 0; ++table) {
        std::size_t length = 0;
        while (table->text[length]) {
            ++length;
        }
        longest = length > longest ? length : longest;
    }
    return longest;
}

// No tag longer than this breaks the text; "<BR" and "<P" are rows of the table as well.
constexpr std::size_t kLongestBreakingTag = longestText(tagTable);
static_assert(kLongestBreakingTag == 5, "the longest rows are \"<PRE\" and \"</PRE\"");

constexpr std::uint64_t kBreak = wordOf("<BR");
constexpr std::uint64_t kParagraph = wordOf("<P");

// "<" and "HREF" at the least.
constexpr std::size_t kShortestLink = 5;

constexpr std::uint32_t fourLetters(const char (&word)[5]) {
    return static_cast<std::uint32_t>(word[0]) | static_cast<std::uint32_t>(word[1]) << 8 |
           static_cast<std::uint32_t>(word[2]) << 16 | static_cast<std::uint32_t>(word[3]) << 24;
}

constexpr std::uint32_t kHref = fourLetters("href");
constexpr std::uint32_t kHttp = fourLetters("http");
constexpr std::uint32_t kCaseBits = 0x20202020u;

// The positions of the first count bytes of a block.
unsigned firstBytes(std::size_t count) {
    return count < byte_blocks::kSize ? (1u << count) - 1 : 0xFFFFu;
}

// Whether the tag text after its "<", text[0, length) up to its first NUL, holds "HREF" in
// any case and, when http is set, "HTTP" in any case as well, anywhere in it. Letters are
// compared with their case bit set: only "H" and "h" give "h" so, and likewise for each
// letter. Looks only where the text holds an "h"; reads whole blocks, up to text + length +
// 15, and no four letters read past the text match, since text[length] is its ">".
bool isLinkTag(const unsigned char* text, std::size_t length, bool http) {
    using namespace byte_blocks;
    bool href = false;
    bool httpFound = !http;
    for (std::size_t i = 0; i < length; i += kSize) {
        const Block block = load(text + i);
        unsigned inText = firstBytes(length - i);
        const unsigned nuls = bytesEqualTo(block, 0) & inText;
        if (nuls != 0) {
            inText = (nuls & (~nuls + 1)) - 1;  // only the bytes before the first NUL
        }
        for (unsigned starts = bytesEqualTo(either(block, filledWith(0x20)), 'h') & inText;
             starts != 0; starts &= starts - 1) {
            std::uint32_t four;
            std::memcpy(&four, text + i + firstOf(starts), sizeof four);
            four |= kCaseBits;
            href = href || four == kHref;
            httpFound = httpFound || four == kHttp;
        }
        if ((href && httpFound) || nuls != 0) {
            break;
        }
    }
    return href && httpFound;
}

// The word up to its first NUL, upper-cased in the C locale: only "a" to "z" change.
std::uint64_t upperCased(std::uint64_t word) {
    using namespace byte_words;
    if (const std::uint64_t nuls = zeroBytes(word)) {
        word &= (nuls & (~nuls + 1)) - 1;
    }
    const std::uint64_t low = word & kLowBits;
    const std::uint64_t fromA = low + kOnes * (0x80 - 'a');  // high bit set from "a" on
    const std::uint64_t pastZ = low + kOnes * (0x7F - 'z');  // and from the byte after "z"
    const std::uint64_t lowerCase = fromA & ~pastZ & ~word & kHighBits;
    return word ^ (lowerCase >> 2);  // the case bit, 0x20
}

// "<" and the tag text after it, text[0, length) with length below kLongestBreakingTag, as
// one upper-cased word, for the comparison with the rows; reads eight bytes of text.
std::uint64_t shortTagWord(const unsigned char* text, std::size_t length) {
    const std::uint64_t tag = '<' | byte_words::load(text) << 8;
    return upperCased(tag & ((std::uint64_t{1} << (8 * (length + 1))) - 1));
}

class TagPass {
  public:
    TagPass(crt::FILE* input, crt::FILE* text, crt::FILE* links, const ConversionOptions& options)
        : input_(input), text_(text), links_(links), options_(options) {}

    void run() {
        while (copyUntil(input_, text_, '<')) {
            if (!takeBufferedTag()) {
                handleTag();
            }
        }
        crt::fputc(' ', text_);
        crt::fputc(' ', links_);
    }

  private:
    bool ended() { return crt::feof(input_) != 0; }

    // After "<", the common case: a tag that is no comment and whose ">" is buffered, within
    // the limit and a block before the end of the buffer, is taken from the buffer in one
    // step, as handleTag would take it byte by byte. False, with nothing read, for every
    // other case.
    bool takeBufferedTag() {
        const unsigned char* bytes = nullptr;
        const std::size_t buffered = crt::inputSpan(input_, &bytes);
        if (buffered <= byte_blocks::kSize) {
            return false;
        }
        const std::size_t room = buffered - byte_blocks::kSize;
        const std::size_t searched = room < kTagTextLimit - 1 ? room : kTagTextLimit - 1;
        const std::size_t run = byte_blocks::firstEqual(bytes, searched, '>');
        if (run == searched || (run >= 3 && std::memcmp(bytes, "!--", 3) == 0)) {
            return false;
        }
        crt::consumeInput(input_, run + 1);
        finishTag(bytes, run);
        return true;
    }

    // After "<": "<!--" opens a comment; anything else is a tag whose text holds what was
    // read but the last byte, which is handed on as the tag's current byte.
    void handleTag() {
        length_ = 0;
        tag_[length_++] = '<';
        int c = crt::fgetc(input_);
        if (c == '!') {
            tag_[length_++] = '!';
            c = crt::fgetc(input_);
            if (c == '-') {
                tag_[length_++] = '-';
                c = crt::fgetc(input_);
                if (c == '-') {
                    skipComment();
                    return;
                }
            }
        }
        readTag(c);
    }

    // Every character kept after "<!--" is "-" or ">", so the first ">" always closes it.
    void skipComment() {
        std::size_t kept = 4;
        bool closed = false;
        const unsigned char* bytes;
        std::size_t count;
        while (!closed && kept < kCommentTextLimit && (count = crt::inputSpan(input_, &bytes))) {
            std::size_t used = 0;
            while (used < count && kept < kCommentTextLimit && !closed) {
                const unsigned char c = bytes[used++];
                if (c == '-' || c == '>') {
                    ++kept;
                    closed = c == '>';
                }
            }
            crt::consumeInput(input_, used);
        }
        if (kept == kCommentTextLimit || ended()) {
            crt::fputs(kCommentNotice, text_);
            crt::fputc('\n', text_);
        }
    }

    void readTag(int c) {
        while (c != '>' && !ended() && length_ < kTagTextLimit) {
            tag_[length_++] = static_cast<char>(c);
            appendBufferedTagBytes();
            c = crt::fgetc(input_);
        }
        tag_[length_] = '\0';
        if (ended() || length_ == kTagTextLimit) {
            // Not a tag after all: give its text back; the byte that found no room is lost.
            crt::fputs(tag_, text_);
            return;
        }
        tag_[length_] = '>';
        finishTag(reinterpret_cast<const unsigned char*>(tag_) + 1, length_ - 1);
    }

    // Takes the buffered bytes before the next ">" into the tag text, as far as it has room.
    void appendBufferedTagBytes() {
        const unsigned char* bytes;
        const std::size_t buffered = crt::inputSpan(input_, &bytes);
        const std::size_t room = kTagTextLimit - length_;
        const std::size_t span = buffered < room ? buffered : room;
        if (span == 0) {
            return;
        }
        const auto* close = static_cast<const unsigned char*>(std::memchr(bytes, '>', span));
        const std::size_t take = close ? static_cast<std::size_t>(close - bytes) : span;
        std::memcpy(tag_ + length_, bytes, take);
        length_ += take;
        crt::consumeInput(input_, take);
    }

    // A complete tag: text[0, length) is its text after the "<" and text[length] its ">",
    // and the block after that can be read. The link test, then the classification; a
    // link's text with its ">" is too long to break the text.
    void finishTag(const unsigned char* text, std::size_t length) {
        const std::size_t withOpening = length + 1;
        if ((options_.addUrl || options_.mixUrl) && withOpening >= kShortestLink &&
            isLinkTag(text, length, options_.http)) {
            writeLink(text, length);
            return;
        }
        if (withOpening <= kLongestBreakingTag) {
            classify(shortTagWord(text, length));
        }
    }

    // The link's line is "<", its text and its ">"; a NUL in the text ends it there.
    void writeLink(const unsigned char* text, std::size_t length) {
        const void* nul = std::memchr(text, '\0', length);
        const std::size_t line =
            nul ? static_cast<std::size_t>(static_cast<const unsigned char*>(nul) - text)
                : length + 1;
        crt::fputc('<', links_);
        crt::fwrite(text, 1, line, links_);
        crt::fputc('\n', links_);
        if (options_.mixUrl) {
            crt::fputc('\n', text_);
            crt::fputc('<', text_);
            crt::fwrite(text, 1, line, text_);
            crt::fputc('\n', text_);
        }
    }

    // tag: the upper-cased word of a tag no longer than kLongestBreakingTag.
    void classify(std::uint64_t tag) {
        if (options_.noBR && tag == kBreak) {
            crt::fputc(' ', text_);
            return;
        }
        if (options_.noNL && tag == kParagraph) {
            crt::fputc(tagTable[0].value, text_);
            crt::fputc(tagTable[0].value, text_);
            return;
        }
        const EntityEntry* row = kTagIndex.find(tag);
        if (!row) {
            return;
        }
        crt::fputc(row->value, text_);
        if (row - tagTable < kParagraphRows) {
            crt::fputc('\r', text_);
            crt::fputc('\n', text_);
        }
    }

    crt::FILE* input_;
    crt::FILE* text_;
    crt::FILE* links_;
    const ConversionOptions options_;  // a copy, read at every tag
    char tag_[kTagBufferSize] = {};    // all set: the link search reads whole blocks
    std::size_t length_ = 0;
};

}  // namespace

void stripTags(crt::FILE* input, crt::FILE* text, crt::FILE* links,
               const ConversionOptions& options) {
    TagPass(input, text, links, options).run();
}
