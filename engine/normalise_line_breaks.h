#pragma once

#include "engine/pass_result.h"

// Rewrites "__tmp1__" into "__tmp1a__" without the CRs and LFs before the first other byte
// and with every later CR written as LF. Removes "__tmp1__". Fails, with nothing read,
// when one of the files cannot be opened, and when a write fails.
PassResult normaliseLineBreaks();
