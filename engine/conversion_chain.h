#pragma once

#include <atomic>

#include "engine/conversion_options.h"

namespace crt {
class FileLock;
}

enum class ChainResult { Completed, SourceNotOpened, PassFailed, OutOfMemory, Stopped };

// Steps 1 to 18 of a conversion: sets busy to 1, converts the disk file sourcePath into the
// disk file "__tmp2__" in the current directory as options say. On SourceNotOpened,
// PassFailed, OutOfMemory and Stopped it sets busy back to 0. On Completed busy stays 1: the caller
// delivers the text and then clears it. The application passes its conversionBusy, which
// its GUI thread reads meanwhile.
//
// Other programs may convert in the same directory: right before it opens "__tmp2__" for
// writing, the chain takes resultLock on it, waiting while another holder has it. On
// Completed the lock is still held, so that the caller delivers the text before anyone
// rewrites or removes the file; on every other result it has been released.
//
// A source that cannot be opened touches nothing. Any later failure (an open that fails, a
// read or write that fails: a full disk, a quota, an I/O error; OutOfMemory when a memory
// file could not get storage, or any other storage ran out) closes every stream the
// conversion still holds, removes the memory files it made, "__URL__" among them, and a
// "__tmp2__" it had begun to write, and gives back the spare storage of memory files. So
// nothing cut short is left to be taken for a result, and the next conversion can open its
// files again. Runs on one thread at a time.
//
// When stop is given and becomes true (the program is ending), the chain stops after the
// pass that runs then and returns Stopped, cleaned up as after a failure.
ChainResult runConversionChain(const char* sourcePath, const ConversionOptions& options,
                               std::atomic<int>& busy, crt::FileLock& resultLock,
                               const std::atomic<bool>* stop = nullptr);
// The same for a caller that takes up "__tmp2__" by itself in a directory of its own: the
// lock is given up before it returns.
ChainResult runConversionChain(const char* sourcePath, const ConversionOptions& options,
                               std::atomic<int>& busy);

// Removes the memory files a conversion with options makes (those of the optional passes
// when noNL and quotes are set) and "__URL__", and gives back all spare storage of memory
// files: for a conversion that fails after its chain has completed.
void releaseConversionFiles(const ConversionOptions& options);
