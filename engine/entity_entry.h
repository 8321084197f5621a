#pragma once

// A row of the engine's tables: a reference or tag text and the byte written for it. Every
// table ends with the row {" ", 0}, which is never compared; no other row has the value 0.
struct EntityEntry {
    const char* text;
    unsigned char value;
};
