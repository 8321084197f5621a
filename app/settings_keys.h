#pragma once

// The profile's application name and the keys of its two integer groups that both save
// and load handle as a table.

constexpr const char* kSettingsApplication = "DELACER";

struct FlagKey {
    const char* key;
    int* flag;
};

// Keys 1 to 10 in the order Save Settings writes them.
extern const FlagKey savedOptionFlags[10];
// The same flags in the order loading reads them.
extern const FlagKey loadedOptionFlags[10];

// A stored face name is cut to the old desktop's face-name field (32 bytes with its NUL).
constexpr unsigned long kMostFaceNameCharacters = 31;
