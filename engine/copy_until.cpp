/*
 * Searches each buffered span with memchr and writes everything before the delimiter in one call,
 * moving on to further spans until a delimiter turns up or the input ends.
 */
#include "engine/copy_until.h"

#include <cstring>

bool copyUntil(crt::FILE* input, crt::FILE* output, unsigned char delimiter, bool* copiedAny) {
    bool copied = false;
    bool found = false;
    const unsigned char* bytes;
    while (const std::size_t count = crt::inputSpan(input, &bytes)) {
        const auto* end = static_cast<const unsigned char*>(std::memchr(bytes, delimiter, count));
        const std::size_t run = end ? static_cast<std::size_t>(end - bytes) : count;
        crt::fwrite(bytes, 1, run, output);
        copied = copied || run > 0;
        // The delimiter is consumed but not written: for "ab<c" and '<', two bytes are written and
        // three leave the input.
        if (end) {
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
