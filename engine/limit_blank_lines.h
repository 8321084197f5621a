#pragma once

#include "platform/crt/stream.h"

// Copies "__tmp1a__" to the disk file "__tmp2__" in the current directory, opened for
// writing in text mode, letting at most two LFs stand in a row. Removes "__tmp1a__".
// Returns the stream on "__tmp2__", still open for appendLinkList, whose close reports the
// writes; nullptr, with errno set, when one of the files cannot be opened.
crt::FILE* limitBlankLines();
