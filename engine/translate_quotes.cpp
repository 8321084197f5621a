#include "engine/translate_quotes.h"

#include <array>

namespace {

constexpr unsigned char kAcuteAccent = 0xB4;

struct QuoteReplacement {
    unsigned char byte;
    const char* text;
};

constexpr QuoteReplacement quoteReplacements[] = {
    {0x85, "..."}, {0x91, "'"}, {0x92, "'"}, {0xB9, "'"}, {0x93, "\""}, {0x94, "\""},
    {0xB2, "\""},  {0xB3, "\""}, {0x95, "*"}, {0x96, "-"}, {0x97, "-"},  {0x99, " "},
    {0xA0, " "},   {kAcuteAccent, "'"},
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

}  // namespace

void translateQuotes(crt::FILE* input, crt::FILE* output) {
    for (int c = crt::fgetc(input); !crt::feof(input); c = crt::fgetc(input)) {
        const char* replacement = kReplacement[static_cast<unsigned char>(c)];
        if (!replacement) {
            crt::fputc(c, output);
            continue;
        }
        crt::fputs(replacement, output);
        if (c == kAcuteAccent) {
            const int next = crt::fgetc(input);
            if (crt::feof(input)) {
                break;
            }
            if (next != kAcuteAccent) {
                crt::fputc(next, output);
            }
        }
    }
}
