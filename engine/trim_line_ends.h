#pragma once

#include "engine/pass_result.h"

// Rewrites "__tmpc__" into "__tmp1__" with the white space at the end of every line
// removed; a line longer than a piece becomes several lines. Removes "__tmpc__". Fails,
// with nothing read, when one of the files cannot be opened, and when a write fails.
PassResult trimLineEnds();
