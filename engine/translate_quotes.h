#pragma once

#include "platform/crt/stream.h"

// Copies input to output with the typographic quotes, dashes, ellipsis, bullet, trade mark
// sign and no-break space of the Windows code page written as plain ASCII. The byte 0xB4
// becomes an apostrophe and passes the byte after it on untranslated; a second 0xB4 right
// after it is dropped.
void translateQuotes(crt::FILE* input, crt::FILE* output);
