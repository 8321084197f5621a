#include "engine/normalise_line_breaks.h"

#include "engine/chain_files.h"
#include "engine/copy_until.h"
#include "platform/crt/stream.h"

namespace {

bool isLineEnd(unsigned char c) {
    return c == '\r' || c == '\n';
}

void skipLeadingLineEnds(crt::FILE* input) {
    const unsigned char* bytes;
    while (const std::size_t count = crt::inputSpan(input, &bytes)) {
        std::size_t skipped = 0;
        while (skipped < count && isLineEnd(bytes[skipped])) {
            ++skipped;
        }
        crt::consumeInput(input, skipped);
        if (skipped < count) {
            return;
        }
    }
}

void normalise(crt::FILE* input, crt::FILE* output) {
    skipLeadingLineEnds(input);
    while (copyUntil(input, output, '\r')) {
        crt::fputc('\n', output);
    }
}

}  // namespace

bool normaliseLineBreaks() {
    crt::FILE* output = crt::fopen(kNormalisedFile, "w type=memory");
    if (!output) {
        return false;
    }
    crt::FILE* input = crt::fopen(kTrimmedFile, "r type=memory");
    if (!input) {
        crt::fclose(output);
        return false;
    }
    normalise(input, output);
    crt::fflush(output);
    crt::fclose(input);
    crt::fclose(output);
    crt::remove(kTrimmedFile);
    return true;
}
