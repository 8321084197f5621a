#pragma once

#include <cstdint>

// The control program's query of the process's code pages. They come from the environment
// variable CODEPAGE, a comma-separated list of numbers ("850,437"); the first is the
// current code page.
//
// bufferBytes is the size of codePages in bytes; as many numbers as fit are stored there,
// and *returnedBytes receives how many bytes of it were filled. Returns 0 on success, or
// a non-zero code when CODEPAGE is unset or unreadable or the buffer holds no number;
// codePages and *returnedBytes are then left as they were.
std::uint32_t DosQueryCp(std::uint32_t bufferBytes, std::uint32_t* codePages,
                         std::uint32_t* returnedBytes);

// Return codes of DosQueryCp.
constexpr std::uint32_t kNoCodePageList = 1;          // CODEPAGE unset, empty or unreadable
constexpr std::uint32_t kCodePageListTooSmall = 473;  // not even one number fits
