#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// What one run of another program cost, as the kernel counts it.
struct ChildRun {
    bool ok = false;              // started and exited with status 0
    double seconds = 0;           // wall time from the start to the exit
    std::uint64_t peakBytes = 0;  // its peak resident memory (ru_maxrss)
};

// Runs argv[0] (looked up on PATH when it has no '/') with the arguments that follow,
// its standard output written to the file `outputPath`, and waits for it.
ChildRun runChild(const std::vector<std::string>& argv, const std::string& outputPath);

// True when `program` is found on PATH.
bool onPath(const std::string& program);

}  // namespace bench
