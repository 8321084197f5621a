#pragma once

// Rewrites "__tmp1__" into "__tmp1a__" without the CRs and LFs before the first other byte
// and with every later CR written as LF. Removes "__tmp1__". False, with nothing read,
// when one of the files cannot be opened.
bool normaliseLineBreaks();
