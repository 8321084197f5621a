/*
 * Copies the text line by line through copyUntil and drops each LF that would be the third or
 * later in a row, then hands the open output to the caller.
 */
#include "engine/limit_blank_lines.h"

#include <cerrno>

#include "engine/chain_files.h"
#include "engine/copy_until.h"

namespace {

// Two LFs in a row end a line and leave one empty line.
constexpr int kMostLineEndsInARow = 2;

void limit(crt::FILE* input, crt::FILE* output) {
    int lineEndsInARow = 0;
    bool textBefore = false;
    while (copyUntil(input, output, '\n', &textBefore)) {
        // For "a", four LFs and "b" the count runs 1, 2, 3, 4, and the last two are dropped.
        lineEndsInARow = textBefore ? 1 : lineEndsInARow + 1;
        if (lineEndsInARow <= kMostLineEndsInARow) {
            crt::fputc('\n', output);
        }
    }
}

}  // namespace

crt::FILE* limitBlankLines() {
    crt::FILE* output = crt::fopen(kResultFile, "w");
    if (!output) {
        return nullptr;
    }
    crt::FILE* input = crt::fopen(kNormalisedFile, "r type=memory");
    if (!input) {
        // fclose may change errno, which the caller reads.
        const int error = errno;
        crt::fclose(output);
        errno = error;
        return nullptr;
    }
    limit(input, output);
    crt::fclose(input);
    crt::remove(kNormalisedFile);
    return output;
}
