#pragma once

#include "platform/base/istring.h"

// The file dialog keeps its initial file name in a field of 260 bytes with the final NUL.
constexpr std::size_t longestDialogFileName = 259;

// The proposed save name as Save As hands it to the file dialog: unchanged when it fits.
// A longer one keeps its directory (up to and including the last '/') and gives up the
// end of the name after it; a name that ends in "." and the extent keeps that ending. When
// the directory alone leaves no room for the name, the name goes alone, and the dialog
// opens in the current directory with it.
IString saveDialogInitialName(const IString& proposal, const IString& extent);
