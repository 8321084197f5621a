#pragma once

#include "engine/conversion_options.h"
#include "engine/pass_result.h"
#include "platform/crt/stream.h"

// With options.addUrl, appends the link lines of "__URL__" to result; then writes one more line
// end and closes result. "__URL__" stays: the next conversion empties it. Fails when a
// write into result failed, here or in the pass before.
PassResult appendLinkList(crt::FILE* result, const ConversionOptions& options);
