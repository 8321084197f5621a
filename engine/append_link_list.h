#pragma once

#include "platform/crt/stream.h"

// With AddUrl, appends the link lines of "__URL__" to result; then writes one more line
// end and closes result. "__URL__" stays: the next conversion empties it.
void appendLinkList(crt::FILE* result);
