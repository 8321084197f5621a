#pragma once

#include <cstdint>

namespace bench {

// The seed of the pages the benchmarks measure.
constexpr std::uint64_t kPageSeed = 0x44656C6163657231ull;

// Writes a page of generated HTML of about `bytes` bytes (it stops after the element that
// reaches the size) to the disk file `path`. The page is the same on every run and every
// machine for one seed: it drives a generator of our own, not a library distribution.
//
// It looks like a page saved from the web: paragraphs of wrapped text, nested tags with
// attributes, links (absolute and relative), comments, a script block, character
// references in every form (named, decimal, hexadecimal, unknown, a bare '&'), bytes
// 0x80-0xFF (accented letters and typographic quotes), CR LF line ends, trailing blanks,
// runs of empty lines and now and then a very long line.
//
// Returns the number of bytes written, or 0 when the file cannot be written.
std::uint64_t writeGeneratedPage(const char* path, std::uint64_t bytes,
                                 std::uint64_t seed = kPageSeed);

}  // namespace bench
