#pragma once

enum class ChainResult { Completed, SourceNotOpened, PassFailed };

// Steps 1 to 18 of a conversion: sets conversionBusy to 1, converts the disk file sourcePath
// into the disk file "__tmp2__" in the current directory. On SourceNotOpened/PassFailed it sets
// conversionBusy back to 0. On Completed conversionBusy stays 1: the caller delivers the text
// and then clears it.
//
// A failure closes every stream the conversion still holds, so that the next conversion can
// open its files again; the memory files made so far stay. Reads NoNL, QUOTES and, in the
// passes, HTTP, NoBR, AddUrl and MixUrl; runs on one thread at a time.
ChainResult runConversionChain(const char* sourcePath);
