#pragma once

// "__tmp2__", the file in the current directory that every conversion writes its text to,
// is shared by every copy of the program started in that directory. A conversion holds a
// lock on it from the moment it opens the file for writing until it has delivered the text
// (see runConversionChain); whoever else removes the file takes the same lock first.

// Removes "__tmp2__" once no conversion of any program holds it; waits meanwhile. A missing
// file, or one that cannot be removed, is no error.
void removeResultFile();
