#pragma once

#include "platform/base/istring.h"

// The parts of a file dialog's initial file name "DIR/NAME": the directory up to and
// including its last '/', and the name after it, which is a pattern when it holds a
// wildcard ('*' or '?'). Without a '/' the directory is empty.
struct InitialFileName {
    IString directory;
    IString name;
    bool isPattern = false;
};

InitialFileName splitInitialFileName(const IString& fileName);
