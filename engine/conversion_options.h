#pragma once

#include <cstdint>

// What one conversion is to do, handed to the chain and its passes as a value: the option
// flags the passes read (named after the program's flags and profile keys) and the code page
// whose bytes the character references become. The caller fixes them before the chain starts;
// nothing a conversion does changes them.
struct ConversionOptions {
    bool quotes = false;  // QUOTES: translate typographic quotes
    bool http = false;    // HTTP: collect only links whose tag holds "HTTP"
    bool noNL = false;    // NoNL: ignore the source's own line ends
    bool noBR = false;    // NoBR: a <BR> becomes a blank
    bool addUrl = false;  // AddUrl: append the link list
    bool mixUrl = false;  // MixUrl: leave links in the text where they stood
    std::uint32_t codePage = 437;
};
