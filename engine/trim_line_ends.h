#pragma once

// Rewrites "__tmpc__" into "__tmp1__" with the white space at the end of every line
// removed; a line longer than a piece becomes several lines. Removes "__tmpc__". False,
// with nothing read, when one of the files cannot be opened.
bool trimLineEnds();
