#pragma once

class MainWindow;

// Converts frame.currentFile into plain text in frame.view, on the conversion worker's
// thread: the engine's chain writes "__tmp2__", which is loaded into the (emptied) view,
// copied to the command line's output file when one was named, and removed unless SaveTemp
// keeps it. Returns frame.sourceOpened: 1 after a complete conversion, 0 after a failure.
//
// A source that cannot be opened puts " Unable to open file" into the title; any other
// failed open of the chain only leaves sourceOpened 0. An IAccessError (the view could not
// load "__tmp2__") is shown in a box owned by frame; it leaves conversionBusy set, after
// which every command but Exit ends the program.
int convertHtmlFile(MainWindow& frame);
