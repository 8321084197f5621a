#pragma once

#include "platform/crt/stream.h"

// Copies the bytes before the next delimiter from input to output, in bulk, and reads the
// delimiter itself; the same as reading and writing them one by one with fgetc and fputc.
// True when a delimiter was read, false at the end of the input. *copiedAny, when given,
// tells whether any byte came before the delimiter or the end.
bool copyUntil(crt::FILE* input, crt::FILE* output, unsigned char delimiter,
               bool* copiedAny = nullptr);
