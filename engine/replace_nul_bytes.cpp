#include "engine/replace_nul_bytes.h"

void replaceNulBytes(crt::FILE* input, crt::FILE* output) {
    for (int c = crt::fgetc(input); !crt::feof(input); c = crt::fgetc(input)) {
        crt::fputc(c == 0 ? ' ' : c, output);
    }
}
