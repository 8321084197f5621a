#pragma once

#include "platform/base/istring.h"

// What checkFileAccess finds at a path.
enum FileAccess : int {
    accessMissing = 0,    // nothing there, or its existence cannot be established
    accessWritable = 1,   // it exists and may be written
    accessReadOnly = -1,  // it exists and may not be written
};

int checkFileAccess(const IString& path);
