#include "engine/normalise_line_breaks.h"

#include "engine/chain_files.h"
#include "platform/crt/stream.h"

namespace {

void normalise(crt::FILE* input, crt::FILE* output) {
    int c = crt::fgetc(input);
    while (!crt::feof(input) && (c == '\r' || c == '\n')) {
        c = crt::fgetc(input);
    }
    for (; !crt::feof(input); c = crt::fgetc(input)) {
        crt::fputc(c == '\r' ? '\n' : c, output);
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
