#pragma once

class MainWindow;

// Switches the menu groups File, Edit, Options, About and Exit and the File commands off
// (enable 0) or on (not 0) around background work, and returns `enable`. A disabled group
// keeps its entries' own states. Any thread: a worker calls it when it ends (the menu
// calls go through the GUI thread).
int setMenusEnabled(MainWindow& window, int enable);
