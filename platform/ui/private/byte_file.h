#pragma once

#include <string>

// Whole-file byte I/O for the text view's import and export.

// Reads the whole file in binary. False when it cannot be opened or read.
bool readWholeFile(const std::string& name, std::string& bytes);

// Writes `bytes` as the whole new contents of the file `name`. A disk file is written
// to a temporary file beside it and renamed over the old one only once complete, so a
// failure leaves an existing file as it was; an existing file that may not be written
// is not replaced. The device name "PRN" (any case) pipes the bytes to `lp` (found on
// PATH). False on any failure.
bool writeWholeFile(const std::string& name, const std::string& bytes);

// True for the printer's device name.
bool isPrinterName(const std::string& name);
