#pragma once

#include "platform/crt/stream.h"

// Copies input to output with every run of CR, LF and blanks written as one blank, so that
// only the tags break lines.
void collapseLineEnds(crt::FILE* input, crt::FILE* output);
