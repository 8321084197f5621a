#include "engine/strip_tags.h"

#include <cstdint>
#include <cstring>

#include "engine/byte_words.h"
#include "engine/copy_until.h"
#include "engine/entity_index.h"
#include "engine/tag_table.h"

namespace {

// Room for the longest tag text, the ">" after a link and the NUL.
constexpr std::size_t kTagBufferSize = 10244;
static_assert(kTagTextLimit + 2 <= kTagBufferSize, "tag buffer too small");

constexpr char kCommentNotice[] = "html comment may not be terminated";

constexpr EntityIndex<64> kTagIndex(tagTable);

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

// "<" and "HREF" at the least.
constexpr std::size_t kShortestLink = 5;

// The link search reads a word of eight bytes from any position up to the tag text's NUL,
// and four bytes from any position in that word.
static_assert(kTagTextLimit + 8 + 4 <= kTagBufferSize, "tag buffer too small for the search");

constexpr std::uint32_t fourLetters(const char (&word)[5]) {
    return static_cast<std::uint32_t>(word[0]) | static_cast<std::uint32_t>(word[1]) << 8 |
           static_cast<std::uint32_t>(word[2]) << 16 | static_cast<std::uint32_t>(word[3]) << 24;
}

constexpr std::uint32_t kHref = fourLetters("href");
constexpr std::uint32_t kHttp = fourLetters("http");
constexpr std::uint32_t kCaseBits = 0x20202020u;

// Whether the tag text, up to its first NUL, holds "HREF" in any case and, when http is set,
// "HTTP" in any case as well, anywhere in it. Letters are compared with their case bit set:
// only "H" and "h" give "h" so, and likewise for each letter. Looks only where a word of
// the text holds an "h" before any NUL.
bool isLinkTag(const char* tag, std::size_t length, bool http) {
    const auto* text = reinterpret_cast<const unsigned char*>(tag);
    bool href = false;
    bool httpFound = !http;
    for (std::size_t i = 0; i < length; i += 8) {
        const std::uint64_t word = byte_words::load(text + i);
        const std::uint64_t nuls = byte_words::zeroBytes(word);
        std::uint64_t starts = byte_words::bytesEqualTo(word | byte_words::kOnes * 0x20, 'h');
        if (nuls != 0) {
            starts &= (nuls & (~nuls + 1)) - 1;  // only the bytes before the first NUL
        }
        while (starts != 0) {
            const std::size_t at = i + static_cast<std::size_t>(__builtin_ctzll(starts)) / 8;
            std::uint32_t four;
            std::memcpy(&four, text + at, sizeof four);
            four |= kCaseBits;
            href = href || four == kHref;
            httpFound = httpFound || four == kHttp;
            starts &= starts - 1;
        }
        if ((href && httpFound) || nuls != 0) {
            break;
        }
    }
    return href && httpFound;
}

// Whether the string in text equals word: its bytes and NUL compared as one block, which
// needs sizeof word bytes of text to read.
template <std::size_t Size>
bool isText(const char* text, const char (&word)[Size]) {
    return std::memcmp(text, word, Size) == 0;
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

    // After "<", the common case: a tag that is no comment and whose ">" is buffered and within
    // the limit is taken from the buffer in one step, as handleTag would take it byte by byte.
    // False, with nothing read, for every other case.
    bool takeBufferedTag() {
        const unsigned char* bytes = nullptr;
        const std::size_t buffered = crt::inputSpan(input_, &bytes);
        const std::size_t searched = buffered < kTagTextLimit - 1 ? buffered : kTagTextLimit - 1;
        const std::size_t run =
            copyRun(bytes, searched, '>', reinterpret_cast<unsigned char*>(tag_) + 1);
        if (run == searched || (run >= 3 && std::memcmp(bytes, "!--", 3) == 0)) {
            return false;
        }
        crt::consumeInput(input_, run + 1);
        length_ = run + 1;
        tag_[0] = '<';
        tag_[length_] = '\0';
        finishTag();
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
        finishTag();
    }

    // A complete tag, its text in tag_ without the ">": the link test and the classification.
    void finishTag() {
        const bool linkTest = options_.addUrl || options_.mixUrl;
        if (!linkTest && length_ > kLongestBreakingTag) {
            return;  // too long to break the text, and no link test wants it
        }
        if (linkTest) {
            collectLink();
        }
        if (length_ <= kLongestBreakingTag) {
            upperCaseTag();
            classify();
        }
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

    // Upper-cases in the C locale: only "a" to "z" change. Only the short tags that may
    // break the text come here.
    void upperCaseTag() {
        for (std::size_t i = 0; i <= length_; ++i) {
            const char c = tag_[i];
            upper_[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
    }

    // A link gets ">" at the end of its tag text.
    void collectLink() {
        if (length_ < kShortestLink || !isLinkTag(tag_, length_, options_.http)) {
            return;
        }
        tag_[length_++] = '>';
        tag_[length_] = '\0';
        const std::size_t line = std::strlen(tag_);  // a NUL in the tag ends its line
        crt::fwrite(tag_, 1, line, links_);
        crt::fputc('\n', links_);
        if (options_.mixUrl) {
            crt::fputc('\n', text_);
            crt::fwrite(tag_, 1, line, text_);
            crt::fputc('\n', text_);
        }
    }

    // Only for tags no longer than kLongestBreakingTag; a link's text is longer by now.
    void classify() {
        static_assert(sizeof "<BR" <= sizeof upper_, "isText reads a row's length of upper_");
        if (options_.noBR && isText(upper_, "<BR")) {
            crt::fputc(' ', text_);
            return;
        }
        if (options_.noNL && isText(upper_, "<P")) {
            crt::fputc(tagTable[0].value, text_);
            crt::fputc(tagTable[0].value, text_);
            return;
        }
        const EntityEntry* row = kTagIndex.find(upper_);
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
    const ConversionOptions options_;           // a copy, read at every tag
    char tag_[kTagBufferSize] = {};             // all set: the link search reads whole words
    char upper_[kLongestBreakingTag + 1] = {};  // all set: isText reads past a short tag's NUL
    std::size_t length_ = 0;
};

}  // namespace

void stripTags(crt::FILE* input, crt::FILE* text, crt::FILE* links,
               const ConversionOptions& options) {
    TagPass(input, text, links, options).run();
}
