#pragma once

#include "platform/crt/stream.h"

// Disk streams: a POSIX descriptor with the stream's own buffer.
namespace crt {

// access is 'r', 'w' or 'a'; text is true without "b". nullptr when the file cannot be
// opened, or when name is a directory.
FILE* openDiskFile(const char* name, char access, bool text);
// Reads the next buffer full; false at the end of the file or on a read error.
bool refillDiskFile(FILE* stream);
// Writes what is buffered; false when some of it could not be written.
bool flushDiskFile(FILE* stream);
// Flushes and closes the descriptor; false when buffered bytes could not be written.
bool closeDiskFile(FILE* stream);

}  // namespace crt
