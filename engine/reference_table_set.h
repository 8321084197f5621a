#pragma once

#include "engine/entity_entry.h"

// The three reference tables of one code page.
struct ReferenceTableSet {
    const EntityEntry* named;
    const EntityEntry* decimal;
    const EntityEntry* hexadecimal;
};
