#include "engine/conversion_chain.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "app/globals.h"
#include "engine/active_code_page.h"
#include "engine/append_link_list.h"
#include "engine/chain_files.h"
#include "engine/collapse_line_ends.h"
#include "engine/decode_character_references.h"
#include "engine/limit_blank_lines.h"
#include "engine/normalise_line_breaks.h"
#include "engine/pass_result.h"
#include "engine/replace_nul_bytes.h"
#include "engine/strip_tags.h"
#include "engine/translate_quotes.h"
#include "engine/trim_line_ends.h"
#include "platform/crt/file_lock.h"
#include "platform/crt/stream.h"

namespace {

constexpr std::size_t kSpareBytesKeptBetweenConversions = 64u << 20;

// The streams the chain holds between its steps. Whatever is still open when the chain
// leaves early is closed here.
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

    // 0, or the errno of the failed open.
    static int open(crt::FILE*& stream, const char* name, const char* mode) {
        stream = crt::fopen(name, mode);
        return stream ? 0 : lastError();
    }
    static void close(crt::FILE*& stream) {
        if (stream) {
            crt::fclose(stream);
            stream = nullptr;
        }
    }
    // Flushes and closes input and output once a pass has run from one to the other; 0, or
    // the errno of a read or write of the pass that failed.
    int finishPass() {
        const int readError = closeInput(std::exchange(input, nullptr));
        const int writeError = closeOutput(std::exchange(output, nullptr));
        return writeError ? writeError : readError;
    }
    int finishLinks() { return closeOutput(std::exchange(links, nullptr)); }

    crt::FILE* input = nullptr;
    crt::FILE* output = nullptr;
    crt::FILE* links = nullptr;
};

using BytePass = void (*)(crt::FILE* input, crt::FILE* output);

// Runs pass from the current input into the memory file name, which then becomes the
// input of the next pass; "__tmp__" is opened again as the output.
int runOptionalPass(HeldStreams& held, const char* name, BytePass pass) {
    HeldStreams::close(held.output);
    if (const int error = HeldStreams::open(held.output, name, "w type=memory")) {
        return error;
    }
    pass(held.input, held.output);
    if (const int error = held.finishPass()) {
        return error;
    }
    if (const int error = HeldStreams::open(held.output, kTagFreeFile, "w type=memory")) {
        return error;
    }
    return HeldStreams::open(held.input, name, "rb type=memory");
}

// The steps after the source has been opened as held.input; 0, or the errno of the step
// that failed.
int runPasses(HeldStreams& held, crt::FileLock& resultLock) {
    // "__tmp__" exists, empty, and the links of the last conversion are gone before any pass.
    if (const int error = HeldStreams::open(held.output, kTagFreeFile, "w type=memory")) {
        return error;
    }
    if (const int error = HeldStreams::open(held.links, kLinkFile, "w type=memory")) {
        return error;
    }
    HeldStreams::close(held.output);
    if (const int error = HeldStreams::open(held.output, kNulFreeFile, "wb type=memory")) {
        return error;
    }
    replaceNulBytes(held.input, held.output);
    if (const int error = held.finishPass()) {
        return error;
    }

    if (const int error = HeldStreams::open(held.output, kTagFreeFile, "w type=memory")) {
        return error;
    }
    if (const int error = HeldStreams::open(held.input, kNulFreeFile, "rb type=memory")) {
        return error;
    }
    if (NoNL) {
        if (const int error = runOptionalPass(held, kCollapsedFile, collapseLineEnds)) {
            return error;
        }
    }
    if (QUOTES) {
        if (const int error = runOptionalPass(held, kQuotesFile, translateQuotes)) {
            return error;
        }
    }
    const std::uint32_t codePage = activeCodePage();
    stripTags(held.input, held.output, held.links);
    if (const int error = held.finishPass()) {
        return error;
    }
    if (const int error = held.finishLinks()) {
        return error;
    }

    crt::remove(kNulFreeFile);
    if (QUOTES) {
        crt::remove(kQuotesFile);
    }
    if (NoNL) {
        crt::remove(kCollapsedFile);
    }
    if (const int error = decodeCharacterReferences(codePage).error) {
        return error;
    }
    if (const int error = trimLineEnds().error) {
        return error;
    }
    if (const int error = normaliseLineBreaks().error) {
        return error;
    }
    // From here to the delivery "__tmp2__" is this conversion's alone.
    if (!resultLock.lockForWriting(kResultFile)) {
        return lastError();
    }
    crt::FILE* result = limitBlankLines();
    if (!result) {
        return lastError();
    }
    return appendLinkList(result).error;
}

ChainResult runSteps(const char* sourcePath, crt::FileLock& resultLock) {
    HeldStreams held;
    if (HeldStreams::open(held.input, sourcePath, "rb") != 0) {
        return ChainResult::SourceNotOpened;
    }
    int error;
    try {
        error = runPasses(held, resultLock);
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
    }
    if (error == 0) {
        return ChainResult::Completed;
    }
    return error == ENOMEM ? ChainResult::OutOfMemory : ChainResult::PassFailed;
}

// Nothing of a failed conversion stays to be taken for its result: a "__tmp2__" it began to
// write goes while the lock still keeps other programs off it.
void discardFailedConversion(crt::FileLock& resultLock) {
    if (resultLock.held()) {
        crt::remove(kResultFile);
    }
    resultLock.release();
    releaseConversionFiles();
}

}  // namespace

ChainResult runConversionChain(const char* sourcePath, crt::FileLock& resultLock) {
    conversionBusy = 1;
    const ChainResult result = runSteps(sourcePath, resultLock);
    if (result != ChainResult::Completed && result != ChainResult::SourceNotOpened) {
        discardFailedConversion(resultLock);
    }
    // The passes hand their storage on to each other; after a large page the program
    // keeps no more than a few ordinary pages' worth of it.
    crt::trimSpareMemory(kSpareBytesKeptBetweenConversions);
    if (result != ChainResult::Completed) {
        conversionBusy = 0;
    }
    return result;
}

ChainResult runConversionChain(const char* sourcePath) {
    crt::FileLock resultLock;
    return runConversionChain(sourcePath, resultLock);
}

// Only memory files: a disk file of the same name in the current directory is the user's.
void releaseConversionFiles() {
    for (const char* name :
         {kTagFreeFile, kLinkFile, kNulFreeFile, kDecodedFile, kTrimmedFile, kNormalisedFile}) {
        crt::discardMemoryFile(name);
    }
    if (NoNL) {
        crt::discardMemoryFile(kCollapsedFile);
    }
    if (QUOTES) {
        crt::discardMemoryFile(kQuotesFile);
    }
    crt::trimSpareMemory(0);
}
