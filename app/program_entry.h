#pragma once

#include "platform/base/iexception.h"

// The program's run from the command line to the end of the message loop: takes the
// source and output file names from the arguments, builds the main window and runs the
// message loop. An IException that escapes is shown in the "Exception Caught" box.
// Returns 0 on every path. main's body, kept in the library so tests can run it.
int runProgram(int argc, char* argv[]);

// Hands the program's resource tables to the application. Before the first window.
void useProgramResources();

// The "Exception Caught" box for an exception that escaped the main window: owned by the
// desktop, since the frame may be gone; OK only, no icon.
void showExceptionCaught(const IException& exception);
