#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The peak resident set size of this process image so far (VmHWM), in bytes; 0 when the
// kernel does not tell. A new image starts afresh at exec, so a child started with
// runCapturingOutput measures only what it does itself, not what its parent held.
std::uint64_t peakResidentBytes();

// The resident set size of this process now (VmRSS), in bytes; 0 when the kernel does not tell.
std::uint64_t residentBytes();

// Starts `argv[0]` with the arguments that follow as a new process, in the current
// directory, and collects everything it writes to its standard output. Returns false when
// it cannot be started or does not exit with status 0.
bool runCapturingOutput(const std::vector<std::string>& argv, std::string& output);

}  // namespace bench
