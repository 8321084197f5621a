#include "engine/translate_quotes.h"

#include <array>
#include <cstdint>
#include <cstring>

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

// The longest replacement; every byte is given room for this many.
constexpr std::size_t kMostOutPerByte = 3;

// What one byte becomes: its first length bytes of text. Room for kMostOutPerByte, so
// that a byte is written with three stores and no branch.
struct ByteOutput {
    unsigned char text[kMostOutPerByte];
    unsigned char length;
};

constexpr std::array<ByteOutput, 256> outputOfByte() {
    std::array<ByteOutput, 256> table{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
        table[byte] = {{static_cast<unsigned char>(byte), 0, 0}, 1};
    }
    for (const QuoteReplacement& r : quoteReplacements) {
        ByteOutput& out = table[r.byte];
        out.length = 0;
        for (; r.text[out.length]; ++out.length) {
            if (out.length == kMostOutPerByte) {
                throw "replacement too long";  // fails the compile-time build
            }
            out.text[out.length] = static_cast<unsigned char>(r.text[out.length]);
        }
    }
    return table;
}

constexpr std::array<ByteOutput, 256> kOutput = outputOfByte();
static_assert(kOutput[0x7F].length == 1 && kOutput[0x7F].text[0] == 0x7F,
              "every translated byte has its high bit set");

// The output grows to at most three times the input, so a span is worked on in steps
// whose room stays within a disk stream's buffer.
constexpr std::size_t kMostPerStep = 16 * 1024;

bool allAscii(const unsigned char* bytes, std::size_t words) {
    std::uint64_t high = 0;
    for (std::size_t i = 0; i < words; ++i) {
        high |= byte_words::load(bytes + 8 * i);
    }
    return (high & byte_words::kHighBits) == 0;
}

// After an acute accent the next byte passes untranslated, and a second accent is dropped.
class QuoteTranslator {
  public:
    explicit QuoteTranslator(crt::FILE* output) : output_(output) {}

    void take(const unsigned char* bytes, std::size_t count) {
        unsigned char* room = crt::reserveOutput(output_, kMostOutPerByte * count);
        if (!room) {
            for (std::size_t i = 0; i < count; ++i) {
                takeByte(bytes[i]);
            }
            return;
        }
        bool afterAcute = afterAcute_;
        std::size_t i = 0;
        while (i < count) {
            // Plain ASCII comes out as it is, also as the byte after an accent.
            if (i + 32 <= count && allAscii(bytes + i, 4)) {
                std::memcpy(room, bytes + i, 32);
                room += 32;
                i += 32;
                afterAcute = false;
                continue;
            }
            if (i + 8 <= count && allAscii(bytes + i, 1)) {
                std::memcpy(room, bytes + i, 8);
                room += 8;
                i += 8;
                afterAcute = false;
                continue;
            }
            const unsigned char byte = bytes[i++];
            if (afterAcute) {
                *room = byte;
                room += byte != kAcuteAccent;
                afterAcute = false;
                continue;
            }
            const ByteOutput& out = kOutput[byte];
            room[0] = out.text[0];
            room[1] = out.text[1];
            room[2] = out.text[2];
            room += out.length;
            afterAcute = byte == kAcuteAccent;
        }
        afterAcute_ = afterAcute;
        crt::commitOutput(output_, room);
    }

  private:
    void takeByte(unsigned char byte) {
        if (afterAcute_) {
            if (byte != kAcuteAccent) {
                crt::fputc(byte, output_);
            }
            afterAcute_ = false;
            return;
        }
        const ByteOutput& out = kOutput[byte];
        crt::fwrite(out.text, 1, out.length, output_);
        afterAcute_ = byte == kAcuteAccent;
    }

    crt::FILE* output_;
    bool afterAcute_ = false;
};

}  // namespace

void translateQuotes(crt::FILE* input, crt::FILE* output) {
    QuoteTranslator translator(output);
    const unsigned char* bytes;
    while (std::size_t count = crt::inputSpan(input, &bytes)) {
        count = count < kMostPerStep ? count : kMostPerStep;
        translator.take(bytes, count);
        crt::consumeInput(input, count);
    }
}
