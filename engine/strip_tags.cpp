#include "engine/strip_tags.h"

#include <cstring>

#include "app/globals.h"
#include "engine/entity_lookup.h"
#include "engine/tag_table.h"

namespace {

// Room for the longest tag text, the ">" after a link and the NUL.
constexpr std::size_t kTagBufferSize = 10244;
static_assert(kTagTextLimit + 2 <= kTagBufferSize, "tag buffer too small");

constexpr char kCommentNotice[] = "html comment may not be terminated";

class TagPass {
public:
    TagPass(crt::FILE* input, crt::FILE* text, crt::FILE* links)
        : input_(input), text_(text), links_(links) {}

    void run() {
        for (int c = crt::fgetc(input_); !crt::feof(input_); c = crt::fgetc(input_)) {
            if (c == '<') {
                handleTag();
            } else {
                crt::fputc(c, text_);
            }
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
        while (!closed && kept < kCommentTextLimit) {
            const int c = crt::fgetc(input_);
            if (ended()) {
                break;
            }
            if (c == '-' || c == '>') {
                ++kept;
                closed = c == '>';
            }
        }
        if (kept == kCommentTextLimit || ended()) {
            crt::fputs(kCommentNotice, text_);
            crt::fputc('\n', text_);
        }
    }

    void readTag(int c) {
        while (c != '>' && !ended() && length_ < kTagTextLimit) {
            tag_[length_++] = static_cast<char>(c);
            c = crt::fgetc(input_);
        }
        tag_[length_] = '\0';
        if (ended() || length_ == kTagTextLimit) {
            // Not a tag after all: give its text back; the byte that found no room is lost.
            crt::fputs(tag_, text_);
            return;
        }
        if (AddUrl || MixUrl) {
            collectLink();
        }
        classify();
    }

    void upperCaseTag() {
        for (std::size_t i = 0; i <= length_; ++i) {
            const char c = tag_[i];
            upper_[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
    }

    void collectLink() {
        upperCaseTag();
        const bool isLink = std::strstr(upper_, "HREF") && (!HTTP || std::strstr(upper_, "HTTP"));
        if (!isLink) {
            return;
        }
        tag_[length_++] = '>';
        tag_[length_] = '\0';
        crt::fputs(tag_, links_);
        crt::fputc('\n', links_);
        if (MixUrl) {
            crt::fputc('\n', text_);
            crt::fputs(tag_, text_);
            crt::fputc('\n', text_);
        }
    }

    // A link's text ends in ">" by now and so matches no rule.
    void classify() {
        upperCaseTag();
        if (NoBR && std::strcmp(upper_, "<BR") == 0) {
            crt::fputc(' ', text_);
            return;
        }
        if (NoNL && std::strcmp(upper_, "<P") == 0) {
            crt::fputc(tagTable[0].value, text_);
            crt::fputc(tagTable[0].value, text_);
            return;
        }
        const EntityEntry* row = findEntity(tagTable, upper_);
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
    char tag_[kTagBufferSize];
    char upper_[kTagBufferSize];
    std::size_t length_ = 0;
};

}  // namespace

void stripTags(crt::FILE* input, crt::FILE* text, crt::FILE* links) {
    TagPass(input, text, links).run();
}
