#include "engine/translate_quotes.h"

#include <array>
#include <cstddef>

#include "engine/byte_blocks.h"

namespace {

constexpr unsigned char kAcuteAccent = 0xB4;

struct QuoteReplacement {
    unsigned char byte;
    const char* text;
};

constexpr QuoteReplacement quoteReplacements[] = {
    {0x85, "..."}, {0x91, "'"},  {0x92, "'"},  {0xB9, "'"},         {0x93, "\""},
    {0x94, "\""},  {0xB2, "\""}, {0xB3, "\""}, {0x95, "*"},         {0x96, "-"},
    {0x97, "-"},   {0x99, " "},  {0xA0, " "},  {kAcuteAccent, "'"},
};

// The replacement of each byte; nullptr for the bytes copied unchanged.
constexpr std::array<const char*, 256> replacementOfByte() {
    std::array<const char*, 256> table{};
    for (const QuoteReplacement& r : quoteReplacements) {
        table[r.byte] = r.text;
    }
    return table;
}

constexpr std::array<const char*, 256> kReplacement = replacementOfByte();

constexpr std::array<unsigned char, 256> replacementLengths() {
    std::array<unsigned char, 256> table{};
    for (const QuoteReplacement& r : quoteReplacements) {
        unsigned char length = 0;
        while (r.text[length]) {
            ++length;
        }
        table[r.byte] = length;
    }
    return table;
}

// Kept beside the texts so that a replacement is one copy of known length.
constexpr std::array<unsigned char, 256> kReplacementLength = replacementLengths();

constexpr std::array<bool, 256> translatedBytes() {
    std::array<bool, 256> table{};
    for (const QuoteReplacement& r : quoteReplacements) {
        table[r.byte] = true;
    }
    return table;
}

constexpr std::array<bool, 256> kTranslated = translatedBytes();
static_assert(!translatedBytes()[0x7F], "every translated byte has its high bit set");

// The end of the run of bytes that pass unchanged from bytes + next on: only the bytes with
// the high bit set are looked up.
std::size_t endOfPlainRun(const unsigned char* bytes, std::size_t next, std::size_t count) {
    for (; next + byte_blocks::kSize <= count; next += byte_blocks::kSize) {
        for (unsigned high = byte_blocks::maskOf(byte_blocks::load(bytes + next)); high != 0;
             high &= high - 1) {
            const std::size_t at = next + byte_blocks::firstOf(high);
            if (kTranslated[bytes[at]]) {
                return at;
            }
        }
    }
    while (next < count && !kTranslated[bytes[next]]) {
        ++next;
    }
    return next;
}

}  // namespace

void translateQuotes(crt::FILE* input, crt::FILE* output) {
    // After an acute accent the next byte passes untranslated, and a second accent is dropped.
    bool afterAcute = false;
    const unsigned char* bytes;
    while (const std::size_t count = crt::inputSpan(input, &bytes)) {
        std::size_t next = 0;
        if (afterAcute) {
            if (bytes[0] != kAcuteAccent) {
                crt::fputc(bytes[0], output);
            }
            afterAcute = false;
            next = 1;
        }
        while (next < count) {
            const std::size_t run = endOfPlainRun(bytes, next, count);
            crt::fwrite(bytes + next, 1, run - next, output);
            if (run == count) {
                next = run;
                break;
            }
            crt::fwrite(kReplacement[bytes[run]], 1, kReplacementLength[bytes[run]], output);
            next = run + 1;
            if (bytes[run] == kAcuteAccent) {
                if (next == count) {
                    afterAcute = true;
                    break;
                }
                if (bytes[next] != kAcuteAccent) {
                    crt::fputc(bytes[next], output);
                }
                ++next;
            }
        }
        crt::consumeInput(input, next);
    }
}
