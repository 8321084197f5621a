#pragma once

class MainWindow;

// The last steps of the conversion and raw-load workers, in this order: the cursor to the
// start of the view, the end event posted, " Unable to open file" in the title when the
// source could not be loaded (sourceOpened 0), and the menus enabled again.
void endLoadWorker(MainWindow& frame, unsigned long eventId);
