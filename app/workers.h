#pragma once

class MainWindow;

// The event every worker posts to the main window when it ends (the platform's first
// application message number); nothing handles it.
constexpr unsigned long workerEndEvent = 4096;

// The worker bodies. They run on their own thread; every window call goes through the GUI
// thread, so a worker's first one completes only after the command that started it has
// returned. Each ends by posting eventId to frame and enabling the menus again.

// Converts frame->currentFile into the view; " Unable to open file" in the title when the
// source could not be opened or a pass failed.
void convertWorker(MainWindow* frame, unsigned long eventId);
// Loads frame->currentFile into the view as it is, without its last byte.
void rawLoadWorker(MainWindow* frame, unsigned long eventId);
// Writes the view to savePath, asking first when the file exists; one error box for every
// failure.
void saveWorker(MainWindow* frame, unsigned long eventId);
