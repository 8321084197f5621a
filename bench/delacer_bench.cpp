// Measures the whole conversion chain on generated pages of 1, 10 and 100 MB, with every
// option off and with every option on that can be on together, against a naive tag
// stripper, and the peak resident memory of one conversion of the 100 MB page.
//
//   delacer_bench [--quick] [Google Benchmark flags]
//
// --quick, or DELACER_BENCH_QUICK=1 in the environment, leaves out the 100 MB page and
// the memory figure. MB here is 10^6 bytes throughout.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/html_generator.h"
#include "bench/naive_strip.h"
#include "bench/peak_memory.h"
#include "bench/scratch_directory.h"
#include "engine/active_code_page.h"
#include "engine/conversion_chain.h"

namespace {

constexpr std::uint64_t kMB = 1000000;
constexpr const char* kQuickFlag = "--quick";
constexpr const char* kQuickVariable = "DELACER_BENCH_QUICK";
constexpr const char* kPeakChildFlag = "--peak-child";  // internal: one conversion, then VmHWM
constexpr const char* kBaselineOutput = "baseline.txt";
constexpr double kThroughputTarget = 0.5;             // chain with every option on / baseline
constexpr std::uint64_t kMemoryFactor = 5;            // peak at most 5 x input ...
constexpr std::uint64_t kMemoryAllowance = 32 * kMB;  // ... + 32 MB
constexpr int kRepetitions = 5;                       // the summary takes the fastest
constexpr double kMinSecondsPerRepetition = 0.3;
// Repetitions of all cases in random order, so that a burst of other load on the machine
// does not fall on one case alone; a later --benchmark_enable_random_interleaving wins.
constexpr const char* kInterleaveFlag = "--benchmark_enable_random_interleaving=true";

struct OptionSet {
    const char* name;
    int quotes, http, noNL, noBR, addUrl, mixUrl;
};

// NoNL and NoBR exclude each other in the menus, so "on" sets every option but NoBR.
const OptionSet kOptionSets[] = {
    {"off", 0, 0, 0, 0, 0, 0},
    {"on", 1, 1, 1, 0, 1, 1},
};

const OptionSet* findOptionSet(const char* name) {
    for (const OptionSet& set : kOptionSets) {
        if (std::strcmp(set.name, name) == 0) {
            return &set;
        }
    }
    return nullptr;
}

ConversionOptions chainOptions(const OptionSet& set) {
    ConversionOptions options;
    options.quotes = set.quotes != 0;
    options.http = set.http != 0;
    options.noNL = set.noNL != 0;
    options.noBR = set.noBR != 0;
    options.addUrl = set.addUrl != 0;
    options.mixUrl = set.mixUrl != 0;
    options.codePage = activeCodePage();
    return options;
}

bool convertOnce(const char* sourcePath, const ConversionOptions& options) {
    std::atomic<int> busy{0};
    return runConversionChain(sourcePath, options, busy) == ChainResult::Completed;
}

struct Input {
    const char* label;
    std::uint64_t nominalBytes;
    std::string path;
    std::uint64_t bytes = 0;
};

void benchChain(benchmark::State& state, const Input* input, const OptionSet* options) {
    const ConversionOptions chosen = chainOptions(*options);
    for (auto _ : state) {
        if (!convertOnce(input->path.c_str(), chosen)) {
            state.SkipWithError("the conversion did not complete");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input->bytes));
}

void benchBaseline(benchmark::State& state, const Input* input) {
    for (auto _ : state) {
        if (!bench::naiveStrip(input->path.c_str(), kBaselineOutput)) {
            state.SkipWithError("the naive pass could not open its files");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input->bytes));
}

std::string chainName(const Input& input, const OptionSet& options) {
    return std::string("chain/options_") + options.name + "/" + input.label;
}
std::string baselineName(const Input& input) {
    return std::string("baseline/") + input.label;
}

// Shows every repetition and keeps, for each benchmark name, the best throughput among
// them: on a shared machine other work only ever slows a repetition down, so the fastest
// one is the closest to what the code itself costs.
class CollectingReporter : public benchmark::ConsoleReporter {
  public:
    // A reporter of our own does not get --benchmark_color; colour only on a terminal.
    CollectingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> repetitions;
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration) {
                continue;
            }
            repetitions.push_back(run);
            if (run.error_occurred || run.real_accumulated_time <= 0) {
                continue;
            }
            double& best = bestIterationsPerSecond_[run.run_name.function_name];
            best = std::max(best, static_cast<double>(run.iterations) / run.real_accumulated_time);
        }
        if (!repetitions.empty()) {
            ConsoleReporter::ReportRuns(repetitions);
        }
    }

    // MB/s of the benchmark `name` over an input of `bytes`, or 0 when it did not run.
    double megabytesPerSecond(const std::string& name, std::uint64_t bytes) const {
        const auto found = bestIterationsPerSecond_.find(name);
        return found == bestIterationsPerSecond_.end()
                   ? 0
                   : found->second * static_cast<double>(bytes) / kMB;
    }

  private:
    std::map<std::string, double> bestIterationsPerSecond_;
};

double ratio(double part, double whole) {
    return whole > 0 ? part / whole : 0;
}

void printThroughput(const std::vector<Input>& inputs, const CollectingReporter& results) {
    std::printf(
        "\nThroughput in MB/s (MB = 10^6 bytes), fastest of %d repetitions; chain with options\n"
        "off / on, naive baseline:\n",
        kRepetitions);
    std::printf("%-8s %12s %12s %12s %10s %10s  %s\n", "input", "chain off", "chain on", "baseline",
                "off/base", "on/base", "target on/base >= 0.5");
    for (const Input& input : inputs) {
        const double off =
            results.megabytesPerSecond(chainName(input, kOptionSets[0]), input.bytes);
        const double on = results.megabytesPerSecond(chainName(input, kOptionSets[1]), input.bytes);
        const double base = results.megabytesPerSecond(baselineName(input), input.bytes);
        const bool measured = on > 0 && base > 0;
        std::printf("%-8s %12.1f %12.1f %12.1f %10.2f %10.2f  %s\n", input.label, off, on, base,
                    ratio(off, base), ratio(on, base),
                    !measured                              ? "not measured"
                    : ratio(on, base) >= kThroughputTarget ? "met"
                                                           : "MISSED");
    }
}

// The peak of one conversion, measured in a fresh child process so that neither the
// generator nor the other benchmarks count.
bool measurePeak(const Input& input, const OptionSet& options, std::uint64_t& peakBytes) {
    std::string output;
    if (!bench::runCapturingOutput({"/proc/self/exe", kPeakChildFlag, options.name, input.path},
                                   output)) {
        return false;
    }
    unsigned long long value = 0;
    if (std::sscanf(output.c_str(), "peak_bytes=%llu", &value) != 1) {
        return false;
    }
    peakBytes = value;
    return true;
}

void printPeakMemory(const Input& input) {
    const std::uint64_t limit = kMemoryFactor * input.bytes + kMemoryAllowance;
    std::printf(
        "\nPeak resident memory of one conversion of the %s page (%.1f MB), in a fresh process:\n",
        input.label, static_cast<double>(input.bytes) / kMB);
    for (const OptionSet& options : kOptionSets) {
        std::uint64_t peak = 0;
        if (!measurePeak(input, options, peak)) {
            std::printf("  options %-3s: could not be measured\n", options.name);
            continue;
        }
        std::printf(
            "  options %-3s: %8.1f MB (%.2f x input; target <= 5 x input + 32 MB = %.1f MB): %s\n",
            options.name, static_cast<double>(peak) / kMB,
            static_cast<double>(peak) / static_cast<double>(input.bytes),
            static_cast<double>(limit) / kMB, peak <= limit ? "met" : "MISSED");
    }
}

// Child side of measurePeak: argv = program, flag, option set, source path.
int runPeakChild(int argc, char** argv) {
    const OptionSet* options = argc == 4 ? findOptionSet(argv[2]) : nullptr;
    if (!options) {
        return 2;
    }
    if (!convertOnce(argv[3], chainOptions(*options))) {
        return 1;
    }
    std::printf("peak_bytes=%llu\n", static_cast<unsigned long long>(bench::peakResidentBytes()));
    return 0;
}

// Removes --quick from the arguments so that Google Benchmark does not see it.
bool takeQuickFlag(int& argc, char** argv) {
    bool quick = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], kQuickFlag) == 0) {
            quick = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    const char* variable = std::getenv(kQuickVariable);
    return quick || (variable && *variable && std::strcmp(variable, "0") != 0);
}

bool generateInputs(std::vector<Input>& inputs) {
    for (Input& input : inputs) {
        input.path = std::string("page_") + input.label + ".htm";
        input.bytes = bench::writeGeneratedPage(input.path.c_str(), input.nominalBytes);
        if (input.bytes == 0) {
            std::fprintf(stderr, "delacer_bench: cannot write %s\n", input.path.c_str());
            return false;
        }
    }
    return true;
}

void registerBenchmarks(const std::vector<Input>& inputs) {
    for (const Input& input : inputs) {
        for (const OptionSet& options : kOptionSets) {
            benchmark::RegisterBenchmark(chainName(input, options).c_str(), benchChain, &input,
                                         &options)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(kMinSecondsPerRepetition)
                ->Repetitions(kRepetitions);
        }
        benchmark::RegisterBenchmark(baselineName(input).c_str(), benchBaseline, &input)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(kMinSecondsPerRepetition)
            ->Repetitions(kRepetitions);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], kPeakChildFlag) == 0) {
        return runPeakChild(argc, argv);
    }

    const bool quick = takeQuickFlag(argc, argv);
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = kInterleaveFlag;
    args.insert(args.begin() + 1, interleave.data());
    int argCount = static_cast<int>(args.size());
    benchmark::Initialize(&argCount, args.data());
    if (benchmark::ReportUnrecognizedArguments(argCount, args.data())) {
        return 1;
    }

    bench::ScratchDirectory scratch;
    if (!scratch.ok()) {
        std::fprintf(stderr, "delacer_bench: cannot make a scratch directory\n");
        return 1;
    }
    std::vector<Input> inputs = {{"1MB", 1 * kMB, {}}, {"10MB", 10 * kMB, {}}};
    if (!quick) {
        inputs.push_back({"100MB", 100 * kMB, {}});
    }
    if (!generateInputs(inputs)) {
        return 1;
    }

    registerBenchmarks(inputs);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printThroughput(inputs, reporter);
    if (quick) {
        std::printf("\nPeak memory: not measured (quick run without the 100 MB page)\n");
    } else {
        printPeakMemory(inputs.back());
    }
    benchmark::Shutdown();
    return 0;
}
