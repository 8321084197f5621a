#pragma once

// Shows `text` in a box titled "Exception Caught", owned by the desktop, with an OK button
// and no icon, then ends the process with status 0. For states the program cannot go on
// from; the main window is not destroyed first.
[[noreturn]] void abortProgram(const char* text);
