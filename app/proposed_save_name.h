#pragma once

#include "platform/base/istring.h"

// The name that Save As proposes and Save - No Prompt writes: a file name made from the
// selected text of the view, or else the current file with its HTML extension replaced by
// Extent; either can go into the default save directory. Worked out anew for every save.

// The longest selection, as the view counts it (each line end as CR LF, 2), that still
// gives the name; a longer one is no error, the name then comes from the current file.
constexpr unsigned long longestNamingSelection = 1023;
// A name taken from the selection is cut to this many characters.
constexpr std::size_t longestSelectionName = 254;

struct SaveNameSources {
    unsigned long selectionLength = 0;  // as the view counts it
    IString selection;                  // read only when selectionLength is short enough
    IString currentFile;
    int useUnderscore = 0;     // blanks of a name from the selection become '_'
    int useSaveDir = 0;        // put defaultDirectory in front, when it is not empty
    IString defaultDirectory;  // put in front unchanged, no separator added
    IString extent;            // without the dot
};

// Never empty: the current file's branch always ends in "." and the extent. Nothing is
// checked for existence or validity; the save worker reports a path it cannot write.
IString proposedSaveName(const SaveNameSources& sources);
