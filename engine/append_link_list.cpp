#include "engine/append_link_list.h"

#include "engine/chain_files.h"
#include "engine/line_piece.h"

namespace {

// The blank after the last link line is a piece without LF at the end: never written.
void copyLinkLines(crt::FILE* links, crt::FILE* result) {
    char piece[kLineBufferSize];
    crt::fgets(piece, kLinePieceRoom, links);
    while (!crt::feof(links)) {
        crt::fputs(piece, result);
        crt::fgets(piece, kLinePieceRoom, links);
    }
}

}  // namespace

PassResult appendLinkList(crt::FILE* result, const ConversionOptions& options) {
    if (options.addUrl) {
        if (crt::FILE* links = crt::fopen(kLinkFile, "r type=memory")) {
            copyLinkLines(links, result);
            crt::fclose(links);
        }
    }
    crt::fputc('\n', result);
    return {closeOutput(result)};
}
