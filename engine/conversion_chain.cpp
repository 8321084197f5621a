#include "engine/conversion_chain.h"

#include <cerrno>
#include <cstddef>
#include <new>
#include <utility>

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

// The errno of a conversion stopped between its passes because the program is ending.
constexpr int kStopped = ECANCELED;

bool stopAsked(const std::atomic<bool>* stop) {
    return stop && stop->load(std::memory_order_relaxed);
}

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
// that failed. Between the passes, each of which reads the whole page once, it stops when
// stop is set.
int runPasses(HeldStreams& held, const ConversionOptions& options, crt::FileLock& resultLock,
              const std::atomic<bool>* stop) {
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
    if (stopAsked(stop)) {
        return kStopped;
    }

    if (const int error = HeldStreams::open(held.output, kTagFreeFile, "w type=memory")) {
        return error;
    }
    if (const int error = HeldStreams::open(held.input, kNulFreeFile, "rb type=memory")) {
        return error;
    }
    if (options.noNL) {
        if (const int error = runOptionalPass(held, kCollapsedFile, collapseLineEnds)) {
            return error;
        }
        if (stopAsked(stop)) {
            return kStopped;
        }
    }
    if (options.quotes) {
        if (const int error = runOptionalPass(held, kQuotesFile, translateQuotes)) {
            return error;
        }
        if (stopAsked(stop)) {
            return kStopped;
        }
    }
    stripTags(held.input, held.output, held.links, options);
    if (const int error = held.finishPass()) {
        return error;
    }
    if (const int error = held.finishLinks()) {
        return error;
    }
    if (stopAsked(stop)) {
        return kStopped;
    }

    crt::remove(kNulFreeFile);
    if (options.quotes) {
        crt::remove(kQuotesFile);
    }
    if (options.noNL) {
        crt::remove(kCollapsedFile);
    }
    if (const int error = decodeCharacterReferences(options.codePage).error) {
        return error;
    }
    if (stopAsked(stop)) {
        return kStopped;
    }
    if (const int error = trimLineEnds().error) {
        return error;
    }
    if (stopAsked(stop)) {
        return kStopped;
    }
    if (const int error = normaliseLineBreaks().error) {
        return error;
    }
    if (stopAsked(stop)) {
        return kStopped;
    }
    // From here to the delivery "__tmp2__" is this conversion's alone.
    if (!resultLock.lockForWriting(kResultFile)) {
        return lastError();
    }
    crt::FILE* result = limitBlankLines();
    if (!result) {
        return lastError();
    }
    return appendLinkList(result, options).error;
}

ChainResult runSteps(const char* sourcePath, const ConversionOptions& options,
                     crt::FileLock& resultLock, const std::atomic<bool>* stop) {
    HeldStreams held;
    if (HeldStreams::open(held.input, sourcePath, "rb") != 0) {
        return ChainResult::SourceNotOpened;
    }
    int error;
    try {
        error = runPasses(held, options, resultLock, stop);
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
    }
    switch (error) {
        case 0:
            return ChainResult::Completed;
        case kStopped:
            return ChainResult::Stopped;
        case ENOMEM:
            return ChainResult::OutOfMemory;
        default:
            return ChainResult::PassFailed;
    }
}

// Nothing of a failed conversion stays to be taken for its result: a "__tmp2__" it began to
// write goes while the lock still keeps other programs off it.
void discardFailedConversion(const ConversionOptions& options, crt::FileLock& resultLock) {
    if (resultLock.held()) {
        crt::remove(kResultFile);
    }
    resultLock.release();
    releaseConversionFiles(options);
}

}  // namespace

ChainResult runConversionChain(const char* sourcePath, const ConversionOptions& options,
                               std::atomic<int>& busy, crt::FileLock& resultLock,
                               const std::atomic<bool>* stop) {
    busy = 1;
    const ChainResult result = runSteps(sourcePath, options, resultLock, stop);
    if (result != ChainResult::Completed && result != ChainResult::SourceNotOpened) {
        discardFailedConversion(options, resultLock);
    }
    // The passes hand their storage on to each other; after a large page the program
    // keeps no more than a few ordinary pages' worth of it.
    crt::trimSpareMemory(kSpareBytesKeptBetweenConversions);
    if (result != ChainResult::Completed) {
        busy = 0;
    }
    return result;
}

ChainResult runConversionChain(const char* sourcePath, const ConversionOptions& options,
                               std::atomic<int>& busy) {
    crt::FileLock resultLock;
    return runConversionChain(sourcePath, options, busy, resultLock);
}

// Only memory files: a disk file of the same name in the current directory is the user's.
void releaseConversionFiles(const ConversionOptions& options) {
    for (const char* name :
         {kTagFreeFile, kLinkFile, kNulFreeFile, kDecodedFile, kTrimmedFile, kNormalisedFile}) {
        crt::discardMemoryFile(name);
    }
    if (options.noNL) {
        crt::discardMemoryFile(kCollapsedFile);
    }
    if (options.quotes) {
        crt::discardMemoryFile(kQuotesFile);
    }
    crt::trimSpareMemory(0);
}
