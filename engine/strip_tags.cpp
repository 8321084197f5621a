#include "engine/strip_tags.h"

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

class TagPass {
  public:
    TagPass(crt::FILE* input, crt::FILE* text, crt::FILE* links, const ConversionOptions& options)
        : input_(input), text_(text), links_(links), options_(options) {}

    void run() {
        while (copyUntil(input_, text_, '<')) {
            handleTag();
        }
        crt::fputc(' ', text_);
        crt::fputc(' ', links_);
    }

  private:
    bool ended() { return crt::feof(input_) != 0; }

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
        const bool linkTest = options_.addUrl || options_.mixUrl;
        if (!linkTest && length_ > kLongestBreakingTag) {
            return;  // too long to break the text, and no link test wants it
        }
        upperCaseTag();
        if (linkTest) {
            collectLink();
        }
        classify();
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

    // Upper-cases in the C locale: only "a" to "z" change. Eight bytes at a time, since
    // the link test upper-cases every tag whole.
    void upperCaseTag() {
        const auto* from = reinterpret_cast<const unsigned char*>(tag_);
        auto* to = reinterpret_cast<unsigned char*>(upper_);
        std::size_t i = 0;
        for (; i + 8 <= length_; i += 8) {
            byte_words::store(to + i, byte_words::upperCased(byte_words::load(from + i)));
        }
        for (; i <= length_; ++i) {
            const unsigned char c = from[i];
            to[i] = c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
        }
    }

    // A link gets ">" at the end of its tag text and of the upper-case copy.
    void collectLink() {
        const bool isLink =
            std::strstr(upper_, "HREF") && (!options_.http || std::strstr(upper_, "HTTP"));
        if (!isLink) {
            return;
        }
        upper_[length_] = '>';
        tag_[length_++] = '>';
        upper_[length_] = '\0';
        tag_[length_] = '\0';
        crt::fputs(tag_, links_);
        crt::fputc('\n', links_);
        if (options_.mixUrl) {
            crt::fputc('\n', text_);
            crt::fputs(tag_, text_);
            crt::fputc('\n', text_);
        }
    }

    // A link's text ends in ">" by now and so matches no rule.
    void classify() {
        if (length_ > kLongestBreakingTag) {
            return;
        }
        if (options_.noBR && std::strcmp(upper_, "<BR") == 0) {
            crt::fputc(' ', text_);
            return;
        }
        if (options_.noNL && std::strcmp(upper_, "<P") == 0) {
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
    const ConversionOptions options_;  // a copy, read at every tag
    char tag_[kTagBufferSize];
    char upper_[kTagBufferSize];
    std::size_t length_ = 0;
};

}  // namespace

void stripTags(crt::FILE* input, crt::FILE* text, crt::FILE* links,
               const ConversionOptions& options) {
    TagPass(input, text, links, options).run();
}
