#pragma once

#include "platform/crt/stream.h"

// The frame of a pass that opens its own files: the output first, then the input; after
// run(input, output) the output is flushed, both are closed and the input file is removed.
// False when either open fails; nothing stays open then.
template <typename Run>
bool runFileToFilePass(const char* outputName, const char* outputMode, const char* inputName,
                       const char* inputMode, Run run) {
    crt::FILE* output = crt::fopen(outputName, outputMode);
    if (!output) {
        return false;
    }
    crt::FILE* input = crt::fopen(inputName, inputMode);
    if (!input) {
        crt::fclose(output);
        return false;
    }
    run(input, output);
    crt::fflush(output);
    crt::fclose(input);
    crt::fclose(output);
    crt::remove(inputName);
    return true;
}
