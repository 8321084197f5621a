#include "engine/entity_lookup.h"

#include <cstring>

const EntityEntry* findEntity(const EntityEntry* table, const char* text) {
    // Only the end row has the value 0.
    for (const EntityEntry* row = table; row->value != 0; ++row) {
        if (std::strcmp(row->text, text) == 0) {
            return row;
        }
    }
    return nullptr;
}
