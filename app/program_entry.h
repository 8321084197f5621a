#pragma once

#include "platform/base/iexception.h"

// The program's run from the command line to the end of the message loop: takes the
// source and output file names from the arguments, builds the main window and runs the
// message loop. An IException that escapes is shown in the "Exception Caught" box.
// Returns 0 on every path. main's body, kept in the library so tests can run it.
int runProgram(int argc, char* argv[]);

// Hands the program's resource tables to the application. Before the first window.
void useProgramResources();

// The "Exception Caught" box (see program_end.h) for an exception that escaped the main
// window, with the first text the exception holds.
void showExceptionCaught(const IException& exception);
