#include "app/conversion_options_from_flags.h"

#include "app/globals.h"
#include "engine/active_code_page.h"

// Taken once, as the conversion starts, where the chain used to read the flags as it went:
// no difference shows, since the flags cannot change while a conversion runs. The commands
// that set them are disabled meanwhile, and any other command then ends the program.
ConversionOptions conversionOptionsFromFlags() {
    ConversionOptions options;
    options.quotes = QUOTES != 0;
    options.http = HTTP != 0;
    options.noNL = NoNL != 0;
    options.noBR = NoBR != 0;
    options.addUrl = AddUrl != 0;
    options.mixUrl = MixUrl != 0;
    options.codePage = activeCodePage();
    return options;
}
