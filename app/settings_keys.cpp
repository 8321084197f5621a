/*
 * Ties ten profile keys to the addresses of the global flags, so a loop over a table reaches their
 * present values.
 */
#include "app/settings_keys.h"

#include "app/globals.h"

const FlagKey savedOptionFlags[10] = {
    {"QUOTES", &QUOTES},     {"HTTP", &HTTP},
    {"idleFlag", &idleFlag}, {"NoNL", &NoNL},
    {"NoBR", &NoBR},         {"AddUrl", &AddUrl},
    {"MixUrl", &MixUrl},     {"ToClipboard", &ToClipboard},
    {"SaveTemp", &SaveTemp}, {"UseUnderscore", &UseUnderscore},
};

// Holds the same ten pairs as savedOptionFlags; a flag added there belongs here too.
const FlagKey loadedOptionFlags[10] = {
    {"idleFlag", &idleFlag}, {"QUOTES", &QUOTES},
    {"HTTP", &HTTP},         {"NoNL", &NoNL},
    {"NoBR", &NoBR},         {"AddUrl", &AddUrl},
    {"MixUrl", &MixUrl},     {"UseUnderscore", &UseUnderscore},
    {"SaveTemp", &SaveTemp}, {"ToClipboard", &ToClipboard},
};
