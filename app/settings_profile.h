#pragma once

class MainWindow;

// The settings profile DELACER.INI: the option flags, the default directories and
// extension, the frame's geometry and the fonts and colours of the view and the menu bar.
// Written only by Save Settings and by the one repair at start; read at start. All three
// run on the GUI thread while no worker runs.

// Sets profilePath: "DELACER.INI" in the current directory when one is there, else in the
// directory that the variable DELACER names (its trailing ';' removed, the name appended
// as it stands, so the variable ends in '/'), else in the current directory. Returns the
// checkFileAccess state of that path.
int locateIniFile();

// Writes all 31 keys, the geometry from the frame as it stands now (which also becomes the
// stored geometry). A failure sounds the tone and shows the exception in an error box.
void saveSettings(MainWindow& frame);

// Reads the keys and applies each value at once. When anything fails, the profile is
// repaired once: the frame's present geometry, AddUrl 0 and UseUnderscore 1 are saved
// with everything else, and the keys are read again; a second failure is silent.
void loadSettings(MainWindow& frame);
