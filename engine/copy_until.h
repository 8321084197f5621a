#pragma once

#include <cstddef>

#include "engine/byte_blocks.h"
#include "platform/crt/stream.h"

// Copies the bytes before the next delimiter from input to output, in bulk, and reads the
// delimiter itself; the same as reading and writing them one by one with fgetc and fputc.
// True when a delimiter was read, false at the end of the input. *copiedAny, when given,
// tells whether any byte came before the delimiter or the end.
bool copyUntil(crt::FILE* input, crt::FILE* output, unsigned char delimiter,
               bool* copiedAny = nullptr);

// Copies bytes[0, count) up to the first delimiter into room, which has count bytes, reading
// and writing each block once: the bytes of room after the run may change too. Returns the
// length of the run before the delimiter, count when there is none.
inline std::size_t copyRun(const unsigned char* bytes, std::size_t count, unsigned char delimiter,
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
