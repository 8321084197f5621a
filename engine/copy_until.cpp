#include "engine/copy_until.h"

#include <cstddef>
#include <cstring>

#include "engine/byte_blocks.h"

namespace {

// Copies bytes[0, count) up to the first delimiter into room, which has count bytes, reading
// and writing each block once: the bytes of room after the run may change too. Returns the
// length of the run before the delimiter, count when there is none.
std::size_t copyRun(const unsigned char* bytes, std::size_t count, unsigned char delimiter,
                    unsigned char* room) {
    std::size_t done = 0;
    for (; done + byte_blocks::kSize <= count; done += byte_blocks::kSize) {
        const byte_blocks::Block block = byte_blocks::load(bytes + done);
        byte_blocks::store(room + done, block);
        if (const unsigned found = byte_blocks::bytesEqualTo(block, delimiter)) {
            return done + byte_blocks::firstOf(found);
        }
    }
    for (; done < count && bytes[done] != delimiter; ++done) {
        room[done] = bytes[done];
    }
    return done;
}

// The room reserved for one step of a copy: the output grows as it is written, and a disk
// stream's buffer is flushed only when it is nearly full.
constexpr std::size_t kMostPerStep = 4 * 1024;

// A run before an LF holds no LF: it goes into the room of a text-mode stream as well.
unsigned char* roomForRun(crt::FILE* output, std::size_t count, unsigned char delimiter) {
    return delimiter == '\n' ? crt::reserveLineOutput(output, count)
                             : crt::reserveOutput(output, count);
}

// What copyRun does, through fwrite, for the streams that offer no room to write into.
std::size_t writeRun(const unsigned char* bytes, std::size_t count, unsigned char delimiter,
                     crt::FILE* output) {
    const auto* end = static_cast<const unsigned char*>(std::memchr(bytes, delimiter, count));
    const std::size_t run = end ? static_cast<std::size_t>(end - bytes) : count;
    crt::fwrite(bytes, 1, run, output);
    return run;
}

}  // namespace

bool copyUntil(crt::FILE* input, crt::FILE* output, unsigned char delimiter, bool* copiedAny) {
    bool copied = false;
    bool found = false;
    const unsigned char* bytes;
    while (std::size_t count = crt::inputSpan(input, &bytes)) {
        count = count < kMostPerStep ? count : kMostPerStep;
        std::size_t run;
        if (unsigned char* room = roomForRun(output, count, delimiter)) {
            run = copyRun(bytes, count, delimiter, room);
            crt::commitOutput(output, room + run);
        } else {
            run = writeRun(bytes, count, delimiter, output);
        }
        copied = copied || run > 0;
        if (run < count) {
            crt::consumeInput(input, run + 1);
            found = true;
            break;
        }
        crt::consumeInput(input, run);
    }
    if (copiedAny) {
        *copiedAny = copied;
    }
    return found;
}
