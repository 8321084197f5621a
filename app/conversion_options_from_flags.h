#pragma once

#include "engine/conversion_options.h"

// The options of the conversion about to start: the program-wide option flags as they stand
// and the process's active code page.
ConversionOptions conversionOptionsFromFlags();
