/*
 * Writes one blank wherever copyUntil stops, keeping the length unchanged.
 */
#include "engine/replace_nul_bytes.h"

#include "engine/copy_until.h"

void replaceNulBytes(crt::FILE* input, crt::FILE* output) {
    while (copyUntil(input, output, '\0')) {
        crt::fputc(' ', output);
    }
}
