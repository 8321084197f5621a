#include "engine/conversion_chain.h"

#include <cstddef>
#include <cstdint>

#include "app/globals.h"
#include "engine/active_code_page.h"
#include "engine/append_link_list.h"
#include "engine/chain_files.h"
#include "engine/collapse_line_ends.h"
#include "engine/decode_character_references.h"
#include "engine/limit_blank_lines.h"
#include "engine/normalise_line_breaks.h"
#include "engine/replace_nul_bytes.h"
#include "engine/strip_tags.h"
#include "engine/translate_quotes.h"
#include "engine/trim_line_ends.h"
#include "platform/crt/stream.h"

namespace {

constexpr std::size_t kSpareBytesKeptBetweenConversions = 64u << 20;

// The streams the chain holds between its steps. Whatever is still open when the chain
// leaves, through a failed open, is closed here.
class HeldStreams {
  public:
    HeldStreams() = default;
    HeldStreams(const HeldStreams&) = delete;
    HeldStreams& operator=(const HeldStreams&) = delete;
    ~HeldStreams() {
        close(input);
        close(output);
        close(links);
    }

    static bool open(crt::FILE*& stream, const char* name, const char* mode) {
        stream = crt::fopen(name, mode);
        return stream != nullptr;
    }
    static void close(crt::FILE*& stream) {
        if (stream) {
            crt::fclose(stream);
            stream = nullptr;
        }
    }
    // Flushes and closes input and output once a pass has run from one to the other.
    void finishPass() {
        crt::fflush(output);
        close(input);
        close(output);
    }

    crt::FILE* input = nullptr;
    crt::FILE* output = nullptr;
    crt::FILE* links = nullptr;
};

using BytePass = void (*)(crt::FILE* input, crt::FILE* output);

// Runs pass from the current input into the memory file name, which then becomes the
// input of the next pass; "__tmp__" is opened again as the output.
bool runOptionalPass(HeldStreams& held, const char* name, BytePass pass) {
    HeldStreams::close(held.output);
    if (!HeldStreams::open(held.output, name, "w type=memory")) {
        return false;
    }
    pass(held.input, held.output);
    held.finishPass();
    return HeldStreams::open(held.output, kTagFreeFile, "w type=memory") &&
           HeldStreams::open(held.input, name, "rb type=memory");
}

ChainResult runSteps(const char* sourcePath) {
    HeldStreams held;
    if (!HeldStreams::open(held.input, sourcePath, "rb")) {
        return ChainResult::SourceNotOpened;
    }
    // "__tmp__" exists, empty, and the links of the last conversion are gone before any pass.
    if (!HeldStreams::open(held.output, kTagFreeFile, "w type=memory") ||
        !HeldStreams::open(held.links, kLinkFile, "w type=memory")) {
        return ChainResult::PassFailed;
    }
    HeldStreams::close(held.output);
    if (!HeldStreams::open(held.output, kNulFreeFile, "wb type=memory")) {
        return ChainResult::PassFailed;
    }
    replaceNulBytes(held.input, held.output);
    held.finishPass();

    if (!HeldStreams::open(held.output, kTagFreeFile, "w type=memory") ||
        !HeldStreams::open(held.input, kNulFreeFile, "rb type=memory")) {
        return ChainResult::PassFailed;
    }
    if (NoNL && !runOptionalPass(held, kCollapsedFile, collapseLineEnds)) {
        return ChainResult::PassFailed;
    }
    if (QUOTES && !runOptionalPass(held, kQuotesFile, translateQuotes)) {
        return ChainResult::PassFailed;
    }
    const std::uint32_t codePage = activeCodePage();
    stripTags(held.input, held.output, held.links);
    held.finishPass();
    crt::fflush(held.links);
    HeldStreams::close(held.links);

    crt::remove(kNulFreeFile);
    if (QUOTES) {
        crt::remove(kQuotesFile);
    }
    if (NoNL) {
        crt::remove(kCollapsedFile);
    }
    if (!decodeCharacterReferences(codePage) || !trimLineEnds() || !normaliseLineBreaks()) {
        return ChainResult::PassFailed;
    }
    crt::FILE* result = limitBlankLines();
    if (!result) {
        return ChainResult::PassFailed;
    }
    appendLinkList(result);
    return ChainResult::Completed;
}

}  // namespace

ChainResult runConversionChain(const char* sourcePath) {
    conversionBusy = 1;
    const ChainResult result = runSteps(sourcePath);
    // The passes hand their storage on to each other; after a large page the program
    // keeps no more than a few ordinary pages' worth of it.
    crt::trimSpareMemory(kSpareBytesKeptBetweenConversions);
    if (result != ChainResult::Completed) {
        conversionBusy = 0;
    }
    return result;
}
