// Measures what a user waits for: the time from the start of a conversion of a 10 MB page
// (reload and strip on the main window) to its text shown in the view, beside the engine
// chain's own time on the same page in the same run, and the share of the view's import of
// "__tmp2__" in the whole. Target: the whole at most twice the chain alone.
//
//   delacer_view_bench
//
// Runs the real main window, on Qt's offscreen platform unless QT_QPA_PLATFORM names
// another. Each figure is the fastest of five runs. MB here is 10^6 bytes.

#include <QApplication>
#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

#include "app/conversion_options_from_flags.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "app/program_entry.h"
#include "bench/html_generator.h"
#include "bench/scratch_directory.h"
#include "engine/chain_files.h"
#include "engine/conversion_chain.h"
#include "platform/thread/ithread.h"
#include "resources/resource_ids.h"

namespace {

constexpr unsigned long long kPageBytes = 10000000;
constexpr int kRuns = 5;
constexpr double kTarget = 2.0;  // whole / chain
constexpr const char* kPage = "page.htm";
constexpr const char* kConverted = kResultFile;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double chainSeconds() {
    const Clock::time_point start = Clock::now();
    runConversionChain(kPage, conversionOptionsFromFlags(), conversionBusy);
    const double seconds = secondsSince(start);
    conversionBusy = 0;  // the caller's part after a completed conversion
    return seconds;
}

// The whole road: the worker empties the view, runs the chain, loads "__tmp2__" (kept here,
// SaveTemp 1, for the import figure) and gives the menus back.
double wholeSeconds(MainWindow& window) {
    window.view.removeAll();  // a first conversion: nothing to take out of the view
    const Clock::time_point start = Clock::now();
    window.reloadAndStrip();
    IThread::waitForRunningThreads();
    return secondsSince(start);
}

double importSeconds(MainWindow& window) {
    window.view.removeAll();
    const Clock::time_point start = Clock::now();
    window.view.importFromFile(kConverted, IMultiLineEdit::cfText);
    return secondsSince(start);
}

std::size_t lineCount(const IString& text) {
    const std::string& bytes = text.asStdString();
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    bench::ScratchDirectory scratch;
    if (!scratch.ok() || bench::writeGeneratedPage(kPage, kPageBytes) == 0) {
        std::fprintf(stderr, "delacer_view_bench: cannot write the page\n");
        return 1;
    }
    useProgramResources();
    MainWindow window(mainWindowResource);
    sourceFileName = kPage;
    SaveTemp = 1;

    double chain = 1e9;
    double whole = 1e9;
    double import = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        chain = std::min(chain, chainSeconds());
        whole = std::min(whole, wholeSeconds(window));
        import = std::min(import, importSeconds(window));
    }
    const double ratio = whole / chain;
    const IString text = window.view.text();
    std::printf("10 MB page, %zu bytes in %zu lines of text in the view\n", text.length(),
                lineCount(text));
    std::printf("  chain alone                      %7.3f s\n", chain);
    std::printf(
        "  start to text in the view        %7.3f s  (%.2f x the chain; target <= %.1f: %s)\n",
        whole, ratio, kTarget, ratio <= kTarget ? "met" : "missed");
    std::printf("  of which the view's import       %7.3f s\n", import);
    return 0;
}
