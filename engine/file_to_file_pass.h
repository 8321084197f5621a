#pragma once

#include "engine/pass_result.h"
#include "platform/crt/stream.h"

// The frame of a pass that opens its own files: the output first, then the input; after
// run(input, output) the output is flushed, both are closed and the input file is removed.
// Fails when either open fails (nothing stays open then), or when a read or a write of the
// pass failed.
template <typename Run>
PassResult runFileToFilePass(const char* outputName, const char* outputMode, const char* inputName,
                             const char* inputMode, Run run) {
    crt::FILE* output = crt::fopen(outputName, outputMode);
    if (!output) {
        return {lastError()};
    }
    crt::FILE* input = crt::fopen(inputName, inputMode);
    if (!input) {
        const int error = lastError();
        crt::fclose(output);
        return {error};
    }
    run(input, output);
    const int readError = closeInput(input);
    const int writeError = closeOutput(output);
    crt::remove(inputName);
    return {writeError ? writeError : readError};
}
