#include "engine/collapse_line_ends.h"

#include <array>

#include "engine/byte_blocks.h"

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

// A CR or LF becomes a blank; a blank, CR or LF after another one, or at the start of a
// block while a run goes on, is dropped.
struct BlockOfRun {
    byte_blocks::Block lineEnds;  // selection of the CRs and LFs
    unsigned changed;             // mask of the line ends and the dropped bytes
    unsigned dropped;
    bool endsInRun;
};

BlockOfRun blockOfRun(byte_blocks::Block block, bool inRun) {
    using namespace byte_blocks;
    BlockOfRun b;
    b.lineEnds = either(selectEqual(block, '\r'), selectEqual(block, '\n'));
    const unsigned lineEnds = maskOf(b.lineEnds);
    const unsigned joins = lineEnds | bytesEqualTo(block, ' ');
    b.dropped = joins & (joins << 1 | static_cast<unsigned>(inRun));
    b.changed = lineEnds | b.dropped;
    b.endsInRun = (joins >> (kSize - 1)) != 0;
    return b;
}

// The block at bytes with its CRs and LFs as blanks.
byte_blocks::Block withBlanks(const unsigned char* bytes) {
    using namespace byte_blocks;
    const Block block = load(bytes);
    return replaced(block, either(selectEqual(block, '\r'), selectEqual(block, '\n')),
                    filledWith(' '));
}

// Writes the kept bytes of the block at bytes to room: each piece between dropped bytes as
// one store of a whole block, which reads up to a block past this one; returns the room
// after them.
unsigned char* writeKept(const unsigned char* bytes, unsigned dropped, unsigned char* room) {
    std::size_t from = 0;
    for (; dropped != 0; dropped &= dropped - 1) {
        const std::size_t at = byte_blocks::firstOf(dropped);
        byte_blocks::store(room, withBlanks(bytes + from));
        room += at - from;
        from = at + 1;
    }
    byte_blocks::store(room, withBlanks(bytes + from));
    return room + byte_blocks::kSize - from;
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
        // writeKept reads up to a block past the one it writes.
        for (; i + 2 * byte_blocks::kSize <= count; i += byte_blocks::kSize) {
            const byte_blocks::Block block = byte_blocks::load(bytes + i);
            const BlockOfRun b = blockOfRun(block, inRun);
            if (b.changed == 0) {
                byte_blocks::store(room, block);
                room += byte_blocks::kSize;
            } else if (b.dropped == 0) {
                byte_blocks::store(
                    room, byte_blocks::replaced(block, b.lineEnds, byte_blocks::filledWith(' ')));
                room += byte_blocks::kSize;
            } else {
                room = writeKept(bytes + i, b.dropped, room);
            }
            inRun = b.endsInRun;
        }
        // The last bytes, branch-free: blanks, CRs and LFs are too frequent to predict.
        for (; i < count; ++i) {
            const unsigned char byte = bytes[i];
            const bool joins = kJoinsRun[byte];
            *room = joins ? ' ' : byte;
            room += !(joins && inRun);
            inRun = joins;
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
