#include "engine/trim_line_ends.h"

#include <cstring>

#include "engine/byte_blocks.h"
#include "engine/chain_files.h"
#include "engine/file_to_file_pass.h"
#include "engine/line_piece.h"
#include "platform/crt/stream.h"

namespace {

// White space of the C locale: blank, TAB, LF, VT, FF and CR.
bool isWhiteSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The length of text[0, length) without its trailing white space.
std::size_t trimmedLength(const char* text, std::size_t length) {
    while (length > 0 && isWhiteSpace(text[length - 1])) {
        --length;
    }
    return length;
}

// A piece, text[0, length), trimmed and ended with LF.
void writeTrimmed(const char* text, std::size_t length, crt::FILE* output) {
    crt::fwrite(text, 1, trimmedLength(text, length), output);
    crt::fputc('\n', output);
}

// Takes the pieces that lie whole in the buffered bytes straight from there: a piece ends
// after its LF or at the piece limit, and its text, as a string, at its first NUL. Stops
// before a piece that reaches the end of the buffer.
void trimBufferedPieces(crt::FILE* input, crt::FILE* output) {
    const unsigned char* bytes;
    while (const std::size_t count = crt::inputSpan(input, &bytes)) {
        const std::size_t most = count < kLinePieceLimit ? count : kLinePieceLimit;
        const std::size_t stop = byte_blocks::firstEqual(bytes, most, '\n', '\0');
        const bool nul = stop < most && bytes[stop] == '\0';
        const std::size_t lineFeed =
            nul ? stop + byte_blocks::firstEqual(bytes + stop, most - stop, '\n') : stop;
        const std::size_t piece = lineFeed < most ? lineFeed + 1 : most;
        if (lineFeed == most && most < kLinePieceLimit) {
            return;  // the piece may go on past the buffer
        }
        writeTrimmed(reinterpret_cast<const char*>(bytes), nul ? stop : piece, output);
        crt::consumeInput(input, piece);
    }
}

void trimPieces(crt::FILE* input, crt::FILE* output) {
    trimBufferedPieces(input, output);
    char piece[kLineBufferSize];
    crt::fgets(piece, kLinePieceRoom, input);
    while (!crt::feof(input)) {
        writeTrimmed(piece, std::strlen(piece), output);
        crt::fgets(piece, kLinePieceRoom, input);
    }
}

}  // namespace

PassResult trimLineEnds() {
    return runFileToFilePass(kTrimmedFile, "wb type=memory", kDecodedFile, "rb type=memory",
                             trimPieces);
}
