#pragma once

#include "platform/base/istring.h"

// The Open dialog's initial file name: "*.htm*" in the directory of the current file (up to
// and including its last '/', the directory separator here), else in the default load
// directory when "use it" is on, else in the dialog's own current directory.
IString openDialogInitialName(const IString& currentFile, int useLoadDir,
                              const IString& loadDefault);
