#include "engine/collapse_line_ends.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "engine/byte_words.h"

namespace {

constexpr std::array<bool, 256> runBytes() {
    std::array<bool, 256> table{};
    table['\r'] = table['\n'] = table[' '] = true;
    return table;
}

constexpr std::array<bool, 256> kJoinsRun = runBytes();

// The output never grows, so a span is worked on in room of its own size; that room stays
// within a disk stream's buffer.
constexpr std::size_t kMostPerStep = 16 * 1024;

// True when the eight bytes of word come out as they are: no CR or LF, and no blank that
// follows a blank (or, for the first byte, a run that is going on).
bool copiesUnchanged(std::uint64_t word, bool inRun) {
    using namespace byte_words;
    const std::uint64_t lineEnds = bytesEqualTo(word, '\r') | bytesEqualTo(word, '\n');
    const std::uint64_t blanks = bytesEqualTo(word, ' ');
    return lineEnds == 0 && (blanks & (blanks << 8)) == 0 && !(inRun && (blanks & 0x80));
}

class Collapser {
  public:
    explicit Collapser(crt::FILE* output) : output_(output) {}

    void take(const unsigned char* bytes, std::size_t count) {
        unsigned char* room = crt::reserveOutput(output_, count);
        if (!room) {
            for (std::size_t i = 0; i < count; ++i) {
                takeByte(bytes[i]);
            }
            return;
        }
        bool inRun = inRun_;
        std::size_t i = 0;
        while (i < count) {
            if (i + 8 <= count && copiesUnchanged(byte_words::load(bytes + i), inRun)) {
                std::memcpy(room, bytes + i, 8);
                room += 8;
                inRun = bytes[i + 7] == ' ';
                i += 8;
                continue;
            }
            // Branch-free: blanks, CRs and LFs are too frequent to predict.
            const std::size_t end = i + 8 < count ? i + 8 : count;
            for (; i < end; ++i) {
                const unsigned char byte = bytes[i];
                const bool joins = kJoinsRun[byte];
                *room = joins ? ' ' : byte;
                room += !(joins && inRun);
                inRun = joins;
            }
        }
        inRun_ = inRun;
        crt::commitOutput(output_, room);
    }

  private:
    void takeByte(unsigned char byte) {
        if (!kJoinsRun[byte]) {
            crt::fputc(byte, output_);
            inRun_ = false;
        } else if (!inRun_) {
            crt::fputc(' ', output_);
            inRun_ = true;
        }
    }

    crt::FILE* output_;
    bool inRun_ = false;
};

}  // namespace

void collapseLineEnds(crt::FILE* input, crt::FILE* output) {
    Collapser collapser(output);
    const unsigned char* bytes;
    while (std::size_t count = crt::inputSpan(input, &bytes)) {
        count = count < kMostPerStep ? count : kMostPerStep;
        collapser.take(bytes, count);
        crt::consumeInput(input, count);
    }
}
