#pragma once

#include <string>

// Puts `bytes` in place of the file at `path` so that at every moment the path holds
// either the old contents or the whole new ones: a crash, a full disk or a file-size
// limit leaves the old file as it was.
//
// The bytes go to a new file in the same directory, which is flushed to the disk and then
// renamed over the path. A symbolic link is followed: its final target is replaced and the
// link stays. An existing file keeps its permission bits; a new one gets the usual ones
// (0666 less the umask). A file that may not be written is never replaced.
//
// Throws IAccessError when the file may not be written, is not a regular file or its
// directory cannot take the new file; IDeviceError when writing fails, recoverable when the
// disk or the file-size limit is full.
void replaceFile(const std::string& path, const std::string& bytes);

// The path after following every symbolic link at its end, also a dangling one (the
// target need not exist). The path itself when it is no link. Throws IAccessError for a
// chain of links that does not end.
std::string followSymbolicLinks(const std::string& path);
