/*
 * Drops the line ends that lead the text, then copies the rest with an LF in place of each CR.
 */
#include "engine/normalise_line_breaks.h"

#include "engine/chain_files.h"
#include "engine/copy_until.h"
#include "engine/file_to_file_pass.h"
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
        // Consumes only the line ends, so the first other byte stays unread for copyUntil.
        crt::consumeInput(input, skipped);
        if (skipped < count) {
            return;
        }
    }
}

void normalise(crt::FILE* input, crt::FILE* output) {
    skipLeadingLineEnds(input);
    // LFs pass through as ordinary bytes, so a CR LF pair comes out as two LFs.
    while (copyUntil(input, output, '\r')) {
        crt::fputc('\n', output);
    }
}

}  // namespace

PassResult normaliseLineBreaks() {
    return runFileToFilePass(kNormalisedFile, "w type=memory", kTrimmedFile, "r type=memory",
                             normalise);
}
