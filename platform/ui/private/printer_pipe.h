#pragma once

#include <string>

// The printer's device name, "PRN" (any case), and the way bytes reach the printer.

bool isPrinterName(const std::string& name);

// Pipes the bytes to `lp` (found on PATH). False when it cannot be started, the pipe
// breaks or `lp` fails.
bool printBytes(const std::string& bytes);
