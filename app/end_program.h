#pragma once

// Ends the process with status 0 once no worker thread runs any more. The process's end
// destroys the static objects, which a running worker still uses (the option strings, the
// engine's memory files), so it waits for the worker first; meanwhile the GUI thread goes on
// carrying out the worker's window calls, and a box the worker shows can be answered.
// Workers are short: a conversion, a raw load or a save.
[[noreturn]] void endProgram();

// The same wait without ending, before the main window goes when the message loop ends.
void waitForWorkers();
