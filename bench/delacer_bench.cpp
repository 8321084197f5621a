// Measures the whole conversion chain on generated pages of 1, 10 and 100 MB, with every
// option off and with every option on that can be on together, against a naive tag
// stripper; then the 100 MB page once per fresh process, each case several times, with the
// peak resident memory of those runs.
//
//   delacer_bench [--quick] [Google Benchmark flags]
//
// --quick, or DELACER_BENCH_QUICK=1 in the environment, leaves out the 100 MB page and
// the fresh-process runs. MB here is 10^6 bytes throughout.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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
constexpr const char* kFreshChildFlag = "--fresh-child";  // internal: one timed run, then VmHWM
constexpr const char* kBaselineCase = "baseline";
constexpr const char* kBaselineOutput = "baseline.txt";
constexpr double kThroughputTarget = 0.5;             // chain with every option on / baseline
constexpr std::uint64_t kMemoryFactor = 5;            // peak at most 5 x input ...
constexpr std::uint64_t kMemoryAllowance = 32 * kMB;  // ... + 32 MB
constexpr int kRepetitions = 5;                       // the summary takes the fastest
constexpr int kFreshRounds = 5;                       // fresh-process runs of each case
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

// One run of a case in a child process of its own: the chain (by option set name) or the
// baseline, timed from the open of the page to the close of the last file, with the peak
// resident memory of the child. A fresh process pays for every page of storage it touches,
// as the program does on its first conversion; neither the generator nor the other cases
// count.
struct FreshRun {
    double seconds = 0;
    std::uint64_t peakBytes = 0;
};

bool runFresh(const char* caseName, const Input& input, FreshRun& run) {
    std::string output;
    if (!bench::runCapturingOutput({"/proc/self/exe", kFreshChildFlag, caseName, input.path},
                                   output)) {
        return false;
    }
    unsigned long long peak = 0;
    if (std::sscanf(output.c_str(), "seconds=%lf peak_bytes=%llu", &run.seconds, &peak) != 2) {
        return false;
    }
    run.peakBytes = peak;
    return true;
}

// The fastest run and the highest peak of one case over the rounds; zero when one failed.
struct FreshResult {
    const char* caseName;
    double bestSeconds = 0;
    std::uint64_t peakBytes = 0;
    bool failed = false;

    void add(const FreshRun& run) {
        bestSeconds = bestSeconds > 0 ? std::min(bestSeconds, run.seconds) : run.seconds;
        peakBytes = std::max(peakBytes, run.peakBytes);
    }
    double megabytesPerSecond(const Input& input) const {
        return failed || bestSeconds <= 0 ? 0
                                          : static_cast<double>(input.bytes) / kMB / bestSeconds;
    }
};

// Each round runs every case once, in an order that turns with the round, so that a burst
// of other load does not fall on one case alone.
std::vector<FreshResult> measureFresh(const Input& input) {
    std::vector<FreshResult> results = {{kBaselineCase}};
    for (const OptionSet& options : kOptionSets) {
        results.push_back({options.name});
    }
    for (int round = 0; round < kFreshRounds; ++round) {
        for (std::size_t i = 0; i < results.size(); ++i) {
            FreshResult& result = results[(i + static_cast<std::size_t>(round)) % results.size()];
            FreshRun run;
            if (result.failed || !runFresh(result.caseName, input, run)) {
                result.failed = true;
                continue;
            }
            result.add(run);
        }
    }
    return results;
}

void printFreshThroughput(const Input& input, const std::vector<FreshResult>& results) {
    const double base = results[0].megabytesPerSecond(input);
    std::printf(
        "\nThe %s page in a fresh process for each run, fastest of %d runs, MB/s and / baseline:\n",
        input.label, kFreshRounds);
    std::printf("  %-9s %8.1f MB/s\n", "baseline", base);
    for (std::size_t i = 1; i < results.size(); ++i) {
        const double speed = results[i].megabytesPerSecond(input);
        const bool on = std::strcmp(results[i].caseName, kOptionSets[1].name) == 0;
        std::printf("  chain %-3s %8.1f MB/s  %.2f%s\n", results[i].caseName, speed,
                    ratio(speed, base),
                    !on                                       ? ""
                    : speed <= 0 || base <= 0                 ? "  (target >= 0.5: not measured)"
                    : ratio(speed, base) >= kThroughputTarget ? "  (target >= 0.5: met)"
                                                              : "  (target >= 0.5: MISSED)");
    }
}

void printPeakMemory(const Input& input, const std::vector<FreshResult>& results) {
    const std::uint64_t limit = kMemoryFactor * input.bytes + kMemoryAllowance;
    std::printf(
        "\nPeak resident memory of one conversion of the %s page (%.1f MB), highest of the "
        "fresh runs:\n",
        input.label, static_cast<double>(input.bytes) / kMB);
    for (std::size_t i = 1; i < results.size(); ++i) {
        const FreshResult& result = results[i];
        if (result.failed) {
            std::printf("  options %-3s: could not be measured\n", result.caseName);
            continue;
        }
        const std::uint64_t peak = result.peakBytes;
        std::printf(
            "  options %-3s: %8.1f MB (%.2f x input; target <= 5 x input + 32 MB = %.1f MB): %s\n",
            result.caseName, static_cast<double>(peak) / kMB,
            static_cast<double>(peak) / static_cast<double>(input.bytes),
            static_cast<double>(limit) / kMB, peak <= limit ? "met" : "MISSED");
    }
}

// Child side of runFresh: argv = program, flag, case name, source path.
int runFreshChild(int argc, char** argv) {
    const bool baseline = argc == 4 && std::strcmp(argv[2], kBaselineCase) == 0;
    const OptionSet* options = argc == 4 && !baseline ? findOptionSet(argv[2]) : nullptr;
    if (!baseline && !options) {
        return 2;
    }
    const ConversionOptions chosen = options ? chainOptions(*options) : ConversionOptions{};
    const auto start = std::chrono::steady_clock::now();
    const bool done =
        baseline ? bench::naiveStrip(argv[3], kBaselineOutput) : convertOnce(argv[3], chosen);
    if (!done) {
        return 1;
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("seconds=%.6f peak_bytes=%llu\n", seconds.count(),
                static_cast<unsigned long long>(bench::peakResidentBytes()));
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
    if (argc >= 2 && std::strcmp(argv[1], kFreshChildFlag) == 0) {
        return runFreshChild(argc, argv);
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
        std::printf(
            "\nFresh-process runs and peak memory: not measured (quick run without the "
            "100 MB page)\n");
    } else {
        const std::vector<FreshResult> fresh = measureFresh(inputs.back());
        printFreshThroughput(inputs.back(), fresh);
        printPeakMemory(inputs.back(), fresh);
    }
    benchmark::Shutdown();
    return 0;
}
