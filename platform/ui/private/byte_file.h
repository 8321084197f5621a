#pragma once

#include <string>

// Whole-file byte I/O for the text view's import and export.

// Reads the whole file in binary. False when it cannot be opened or read.
bool readWholeFile(const std::string& name, std::string& bytes);

// Writes `bytes` as the whole new contents of the file `name`, replaced as replaceFile
// says (links followed, permission bits kept, a read-only file never replaced, the old
// contents kept when a write fails wherever the file system allows). The device name
// "PRN" (any case) pipes the bytes to `lp` (found on PATH). False on any failure.
bool writeWholeFile(const std::string& name, const std::string& bytes);

// True for the printer's device name.
bool isPrinterName(const std::string& name);
