#pragma once

class MainWindow;

// The box that ends work which ran out of memory: owned by frame, titled with the
// program's name, it says that there was not enough memory for the page. From any thread;
// returns when the user has closed it.
void showMemoryShortage(MainWindow& frame);
