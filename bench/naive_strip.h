#pragma once

namespace bench {

// The yardstick for the chain: one pass that copies every byte outside "<...>" from the
// disk file `sourcePath` to the disk file `outputPath`, a byte at a time through stdio
// (getc_unlocked / putc_unlocked). It knows nothing of comments, references or lines.
// Returns false when either file cannot be opened.
bool naiveStrip(const char* sourcePath, const char* outputPath);

}  // namespace bench
