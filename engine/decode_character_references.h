#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/pass_result.h"

// A reference keeps at most this many characters, its "&" and the "#" and "X" of a numeric
// one included; what follows is read as plain text again.
inline constexpr std::size_t kReferenceTextLimit = 10;

// Rewrites the tag-free text "__tmp__" into "__tmpc__" with every named, decimal and
// hexadecimal character reference that the tables of codePage know replaced by its byte;
// an unknown reference is written back as it was collected. Adds one LF at the end and
// removes "__tmp__". Fails, with nothing read, when one of the files cannot be opened, and
// when a write of the pass fails.
PassResult decodeCharacterReferences(std::uint32_t codePage);
