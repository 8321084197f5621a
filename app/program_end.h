#pragma once

// The ways the program ends. Every one ends the process with status 0 once no worker thread
// runs any more: the process's end destroys the static objects, which a running worker
// still uses (the option strings, the engine's memory files), so it waits for the worker
// first; meanwhile the GUI thread goes on carrying out the worker's window calls, and a box
// the worker shows can be answered. The worker is asked to stop at its next step (a pass
// of the conversion, a piece of the view's import), so even on a large page the program
// ends at once; what it leaves unfinished is not delivered, and no user's file is left
// half-written.
//
// Exit and Exit to Word Processor end through endProgram (see main_window_exit.cpp); the
// end of the message loop returns from runProgram (see program_entry.h).

[[noreturn]] void endProgram();

// The same wait without ending, before the main window goes when the message loop ends.
void waitForWorkers();

// Shows text in the "Exception Caught" box, then ends as endProgram does. For states the
// program cannot go on from; the main window is not destroyed first.
[[noreturn]] void abortProgram(const char* text);

// The "Exception Caught" box: owned by the desktop, since the frame may be gone; OK only, no
// icon. Returns when the user has closed it.
void showExceptionCaughtBox(const char* text);
