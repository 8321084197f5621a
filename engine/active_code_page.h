#pragma once

#include <cstdint>

#include "engine/reference_table_set.h"

// The current code page of the process, or 437 when it cannot be queried.
std::uint32_t activeCodePage();

// The reference tables for codePage: the 850 set for 850, the 437 set for every other.
const ReferenceTableSet& referenceTablesFor(std::uint32_t codePage);
