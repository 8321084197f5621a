/*
 * One flag tracks whether the pass is inside a tag, and neither bracket of a tag is copied:
 * "a<b>c" gives "ac".
 */
#include "bench/naive_strip.h"

#include <cstdio>

namespace bench {

bool naiveStrip(const char* sourcePath, const char* outputPath) {
    std::FILE* in = std::fopen(sourcePath, "rb");
    if (!in) {
        return false;
    }
    std::FILE* out = std::fopen(outputPath, "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    bool inTag = false;
    int c;
    while ((c = getc_unlocked(in)) != EOF) {
        if (c == '<') {
            inTag = true;
        } else if (c == '>' && inTag) {
            inTag = false;
        } else if (!inTag) {
            putc_unlocked(c, out);
        }
    }
    std::fclose(in);
    // fclose writes out the last buffered bytes, so a full disk can show only here.
    return std::fclose(out) == 0;
}

}  // namespace bench
