#pragma once

#include <cstddef>

#include "engine/conversion_options.h"
#include "platform/crt/stream.h"

// A "<" that never closes takes at most this many characters, "<" included, into its tag
// text before the text is given back as plain text.
inline constexpr std::size_t kTagTextLimit = 10230;
// A comment keeps its "<!--" and the dashes and ">" after it, at most this many in all;
// a comment that reaches the limit leaves a notice in the text.
inline constexpr std::size_t kCommentTextLimit = 10230;

// Copies input to text without comments and tags; writes a line end or a blank for the
// tags that break text (see tagTable) and collects each link tag, a tag holding "HREF",
// as a line of links. Reads options' addUrl, mixUrl, http, noBR and noNL at every tag. Ends
// by writing one blank to text and one to links.
void stripTags(crt::FILE* input, crt::FILE* text, crt::FILE* links,
               const ConversionOptions& options);
