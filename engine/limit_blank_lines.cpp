#include "engine/limit_blank_lines.h"

#include "engine/chain_files.h"

namespace {

// Two LFs in a row end a line and leave one empty line.
constexpr int kMostLineEndsInARow = 2;

void limit(crt::FILE* input, crt::FILE* output) {
    int lineEndsInARow = 0;
    for (int c = crt::fgetc(input); !crt::feof(input); c = crt::fgetc(input)) {
        if (c == '\n') {
            if (++lineEndsInARow <= kMostLineEndsInARow) {
                crt::fputc(c, output);
            }
        } else {
            crt::fputc(c, output);
            lineEndsInARow = 0;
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
        crt::fclose(output);
        return nullptr;
    }
    limit(input, output);
    crt::fclose(input);
    crt::remove(kNormalisedFile);
    return output;
}
