#pragma once

#include <cstddef>

// Lines are read in pieces of at most this many bytes; a longer line is cut into pieces.
inline constexpr std::size_t kLinePieceLimit = 10237;
// The room handed to fgets for one piece, its NUL included.
inline constexpr int kLinePieceRoom = static_cast<int>(kLinePieceLimit) + 1;
// A piece of full length, the LF put after it and the NUL.
inline constexpr std::size_t kLineBufferSize = kLinePieceLimit + 2;
