#include "engine/translate_quotes.h"

#include <array>
#include <cstdint>

#include "engine/byte_words.h"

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

// The end of the run of bytes that pass unchanged from bytes + next on.
std::size_t endOfPlainRun(const unsigned char* bytes, std::size_t next, std::size_t count) {
    for (;;) {
        // Plain ASCII words skip eight bytes at a time.
        while (next + 8 <= count && (byte_words::load(bytes + next) & byte_words::kHighBits) == 0) {
            next += 8;
        }
        if (next == count || kTranslated[bytes[next]]) {
            return next;
        }
        ++next;
    }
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
