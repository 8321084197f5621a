#pragma once

class MainWindow;

// Converts frame.currentFile into plain text in frame.view, on the conversion worker's
// thread: the engine's chain writes "__tmp2__", which is loaded into the (emptied) view,
// copied to the command line's output file when one was named, and removed unless SaveTemp
// keeps it. Returns frame.sourceOpened: 1 after a complete conversion, 0 after a failure.
//
// "__tmp2__" stays locked against other programs from the chain's opening it for writing
// until the text is delivered; a conversion of another program in the same directory waits
// for its turn (see app/result_file.h).
//
// A source that cannot be opened puts " Unable to open file" into the title; any other
// failure of the chain (an open, a read or a write: a full disk, for one) only leaves
// sourceOpened 0, and the output file as it was. An IAccessError (the view could not load
// "__tmp2__") is shown in a box owned by frame; it leaves conversionBusy set, after which
// every command but Exit ends the program. When memory runs out (in the chain, or as
// std::bad_alloc or IOutOfMemory while the text is delivered) the view is emptied, the
// conversion's files go ("__tmp2__" unless SaveTemp), a box owned by frame says that there
// was not enough memory for the page, and the program goes on: sourceOpened keeps 1, as
// the box is the message.
int convertHtmlFile(MainWindow& frame);
