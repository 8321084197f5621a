#pragma once

#include "engine/entity_entry.h"

// The first row of table whose text equals text, whole and case-sensitively; nullptr when
// none does. The end row is never compared.
const EntityEntry* findEntity(const EntityEntry* table, const char* text);
