#pragma once

#include <atomic>

#include "platform/base/istring.h"

// The program-wide variables. Every one but conversionBusy is written on the GUI thread
// only while no worker runs (the menus that change them are disabled meanwhile); the
// workers only read them. The engine sees none of them: a conversion gets the option flags
// as a value (conversionOptionsFromFlags). The flags are named by their profile keys and
// count as on wherever they are not 0.

extern IString sourceFileName;  // the HTML file to convert next
extern IString outputFileName;  // command-line argument 2; every finished conversion goes here too
extern IString savePath;        // the file the save worker writes
extern IString Default;         // default save directory
extern IString LoadDefault;     // default load directory
extern IString Extent;          // extension of proposed save names, without the dot
extern IString profilePath;     // where the settings profile lives

extern int Xpoint, Ypoint;  // frame's lower-left corner, applied only when a profile exists
extern int Xsize, Ysize;    // frame's width and height

extern int commandLineFile;  // 1 when the command line named a source file

extern int QUOTES;         // translate typographic quotes
extern int HTTP;           // collect only links whose tag holds "HTTP"
extern int NoNL;           // ignore the source's own line ends
extern int NoBR;           // a <BR> becomes a blank
extern int AddUrl;         // append the link list
extern int MixUrl;         // leave links in the text where they stood
extern int ToClipboard;    // whole text to the clipboard before the word-processor hand-over
extern int SaveTemp;       // keep __tmp2__ on disk
extern int UseSaveDir;     // proposed save names go into Default
extern int UseLoadDir;     // Open File starts in LoadDefault
extern int UseUnderscore;  // blanks of proposed save names become underscores
extern int idleFlag;       // workers at idle-time priority

// Written by the conversion worker (and by the engine's chain, which is handed it), read by
// the GUI thread: 1 while a conversion runs, and left at 1 after an access error inside it.
extern std::atomic<int> conversionBusy;
