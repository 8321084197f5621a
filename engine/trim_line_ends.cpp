#include "engine/trim_line_ends.h"

#include <cstring>

#include "engine/chain_files.h"
#include "engine/file_to_file_pass.h"
#include "engine/line_piece.h"
#include "platform/crt/stream.h"

namespace {

// White space of the C locale: blank, TAB, LF, VT, FF and CR.
bool isWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

void trimPieces(crt::FILE* input, crt::FILE* output) {
    char piece[kLineBufferSize];
    crt::fgets(piece, kLinePieceRoom, input);
    while (!crt::feof(input)) {
        std::size_t length = std::strlen(piece);
        while (length > 0 && isWhiteSpace(piece[length - 1])) {
            --length;
        }
        piece[length] = '\n';
        piece[length + 1] = '\0';
        crt::fwrite(piece, 1, length + 1, output);
        crt::fgets(piece, kLinePieceRoom, input);
    }
}

}  // namespace

PassResult trimLineEnds() {
    return runFileToFilePass(kTrimmedFile, "wb type=memory", kDecodedFile, "rb type=memory",
                             trimPieces);
}
