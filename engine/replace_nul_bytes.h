#pragma once

#include "platform/crt/stream.h"

// Copies input to output with every byte 0x00 written as a blank, so that the later passes
// may treat tag texts, references and lines as C strings.
void replaceNulBytes(crt::FILE* input, crt::FILE* output);
