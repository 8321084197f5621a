// Measures what a user of a big page waits for, on the real main window:
//
//  1. A 10 MB generated page from the start of reload and strip to its whole text in the
//     view, beside the engine chain alone on the same page in the same run (target: at most
//     2 x the chain), and the view's import of "__tmp2__" alone; then the view's export to
//     a file beside writing the same bytes to a file the same way (temporary file, fsync,
//     rename) without the view.
//  2. A 100 MB generated page converted into the view, twice (the second time the view is
//     full and is emptied first): the longest gap between two ticks of a timer that fires
//     every 10 ms on the GUI thread, i.e. the longest time the window does not answer
//     (target: at most 50 ms), and beside it the most processor time the GUI thread used
//     between two ticks.
//  3. The whole program (a fresh process, from its start to its end) converting the
//     generated pages and a real page: into the view, with its peak resident memory (target
//     for a 100 MB page: at most 4 x the page + 64 MB), and with the command line's output
//     file, beside `links -dump` on the same page in the same run.
//
//  4. Exit while a worker is busy with the 100 MB page (a conversion, a raw load, a save),
//     each in a fresh process: the time from the request to end to the moment no worker
//     runs any more, after which the program ends at once (target: at most 0.5 s).
//
//   delacer_view_bench [--quick] [--real-page FILE]
//
// --quick leaves out the 100 MB pages and part 4. The real page is FILE, by default the table of
// contents of Python's manual, one page of 2.6 MB (Debian's python3.11-doc:
// /usr/share/doc/python3.11/html/contents.html); its 10 MB and 100 MB forms are copies of it
// one after the other. Without the page, or without `links` on PATH, those figures are left
// out. Runs on Qt's offscreen platform unless QT_QPA_PLATFORM names another. Each figure of
// part 1 is the fastest of five runs. MB here is 10^6 bytes.

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/conversion_options_from_flags.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "app/program_entry.h"
#include "app/set_menus_enabled.h"
#include "app/start_worker.h"
#include "app/thread_functions.h"
#include "bench/html_generator.h"
#include "bench/peak_memory.h"
#include "bench/scratch_directory.h"
#include "bench/view/child_process.h"
#include "engine/chain_files.h"
#include "engine/conversion_chain.h"
#include "platform/thread/ithread.h"
#include "resources/resource_ids.h"

namespace {

constexpr std::uint64_t kMB = 1000000;
constexpr std::uint64_t kSmallPage = 10 * kMB;
constexpr std::uint64_t kBigPage = 100 * kMB;
constexpr int kRuns = 5;
constexpr double kWholeTarget = 2.0;                  // whole / chain
constexpr double kLongestGapTarget = 0.050;           // seconds
constexpr double kMemoryFactor = 4.0;                 // peak <= 4 x the page
constexpr std::uint64_t kMemoryAllowance = 64 * kMB;  // ... + 64 MB
constexpr int kTickMilliseconds = 10;
constexpr double kExitTarget = 0.5;          // seconds
constexpr int kExitAfterMilliseconds = 300;  // into the work
constexpr const char* kPage = "page.htm";
constexpr const char* kBigPageName = "big.htm";
constexpr const char* kConverted = kResultFile;
constexpr const char* kDefaultRealPage = "/usr/share/doc/python3.11/html/contents.html";

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double megabytes(std::uint64_t bytes) {
    return static_cast<double>(bytes) / kMB;
}

std::uint64_t fileSize(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

// Waits for the workers with the event loop running and a finer look than the layer's own
// wait, so that the end of a worker is seen within a millisecond.
void waitForWorkers() {
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop] {
        if (IThread::runningCount() == 0)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
}

// ---- 1: the 10 MB page ----------------------------------------------------------------

double chainSeconds(const char* page) {
    const Clock::time_point start = Clock::now();
    runConversionChain(page, conversionOptionsFromFlags(), conversionBusy);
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
    waitForWorkers();
    return secondsSince(start);
}

double importSeconds(MainWindow& window) {
    window.view.removeAll();
    const Clock::time_point start = Clock::now();
    window.view.importFromFile(kConverted, IMultiLineEdit::cfText);
    return secondsSince(start);
}

double exportSeconds(MainWindow& window) {
    const Clock::time_point start = Clock::now();
    window.view.exportToFile("exported.txt", IMultiLineEdit::cfText);
    return secondsSince(start);
}

// Writes the bytes as a file the way the export replaces one: a temporary file beside
// it, written, synced and renamed over the old one.
double writeSeconds(const std::string& bytes) {
    const Clock::time_point start = Clock::now();
    const int fd = ::open("written.tmp", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0)
            break;
        done += static_cast<std::size_t>(wrote);
    }
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
        std::rename("written.tmp", "written.txt");
    }
    return secondsSince(start);
}

std::string bytesOfFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::size_t lineCount(const IString& text) {
    const std::string& bytes = text.asStdString();
    return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

void benchSmallPage(MainWindow& window) {
    sourceFileName = kPage;
    SaveTemp = 1;
    double chain = 1e9;
    double whole = 1e9;
    double import = 1e9;
    double exported = 1e9;
    double written = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        chain = std::min(chain, chainSeconds(kPage));
        whole = std::min(whole, wholeSeconds(window));
        import = std::min(import, importSeconds(window));
        exported = std::min(exported, exportSeconds(window));
        written = std::min(written, writeSeconds(bytesOfFile("exported.txt")));
    }
    const double ratio = whole / chain;
    const IString text = window.view.text();
    std::printf("10 MB page, %zu bytes in %zu lines of text in the view\n", text.length(),
                lineCount(text));
    std::printf("  chain alone                      %7.3f s\n", chain);
    std::printf(
        "  start to text in the view        %7.3f s  (%.2f x the chain; target <= %.1f: %s)\n",
        whole, ratio, kWholeTarget, ratio <= kWholeTarget ? "met" : "missed");
    std::printf("  of which the view's import       %7.3f s\n", import);
    std::printf("  export of the view to a file     %7.3f s  (%.2f x writing its bytes)\n",
                exported, exported / written);
    std::printf("  writing its bytes alone          %7.3f s\n", written);
}

// ---- 2: the window while a 100 MB page goes in ----------------------------------------

// The longest time between two ticks of a timer of kTickMilliseconds on the GUI thread,
// and the most processor time the GUI thread used between two ticks: on a loaded machine a
// long gap may be time the thread waited for a processor rather than time it was busy.
class GapMeter {
  public:
    GapMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    void start() {
        longestGap_ = 0;
        longestBusy_ = 0;
        last_ = Clock::now();
        lastBusy_ = threadSeconds();
        timer_.start(kTickMilliseconds);
    }
    void stop() {
        tick();
        timer_.stop();
    }
    double longestGap() const { return longestGap_; }
    double longestBusy() const { return longestBusy_; }

  private:
    static double threadSeconds() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
    void tick() {
        const Clock::time_point now = Clock::now();
        const double busy = threadSeconds();
        longestGap_ = std::max(longestGap_, std::chrono::duration<double>(now - last_).count());
        longestBusy_ = std::max(longestBusy_, busy - lastBusy_);
        last_ = now;
        lastBusy_ = busy;
    }

    QTimer timer_;
    Clock::time_point last_;
    double lastBusy_ = 0;
    double longestGap_ = 0;
    double longestBusy_ = 0;
};

void benchBigPage(MainWindow& window) {
    sourceFileName = kBigPageName;
    SaveTemp = 0;
    window.view.removeAll();
    GapMeter meter;
    std::printf("\n100 MB page into the view, longest gap of a %d ms timer on the GUI thread\n",
                kTickMilliseconds);
    const char* const runs[] = {"into an empty view", "into the full view (emptied first)"};
    for (const char* run : runs) {
        meter.start();
        const Clock::time_point start = Clock::now();
        window.reloadAndStrip();
        waitForWorkers();
        const double seconds = secondsSince(start);
        meter.stop();
        const double gap = meter.longestGap();
        std::printf(
            "  %-36s %6.3f s, longest gap %5.1f ms (target <= %.0f ms: %s), "
            "most busy %5.1f ms\n",
            run, seconds, gap * 1000, kLongestGapTarget * 1000,
            gap <= kLongestGapTarget ? "met" : "missed", meter.longestBusy() * 1000);
    }
    std::printf("  text in the view: %.1f MB\n", megabytes(window.view.textLength()));
    const Clock::time_point start = Clock::now();
    window.view.removeAll();
    std::printf("  emptying the full view (one call on the GUI thread): %.1f ms\n",
                secondsSince(start) * 1000);
}

// ---- 3: the whole program on the generated pages and a real page ---------------------

// Copies of the page one after the other until `bytes` are reached.
bool writeCopies(const std::string& page, const char* path, std::uint64_t bytes) {
    const std::string copy = bytesOfFile(page.c_str());
    if (copy.empty())
        return false;
    std::ofstream out(path, std::ios::binary);
    for (std::uint64_t written = 0; written < bytes; written += copy.size())
        out.write(copy.data(), static_cast<std::streamsize>(copy.size()));
    return static_cast<bool>(out.flush());
}

// One run of a program in a fresh process through this benchmark's --measure mode, which
// holds hardly any memory itself, so that the kernel's peak of the child is its own.
bench::ChildRun measured(const std::string& self, const std::vector<std::string>& command,
                         const char* output) {
    std::vector<std::string> argv = {self, "--measure", output};
    argv.insert(argv.end(), command.begin(), command.end());
    std::string report;
    bench::ChildRun run;
    unsigned long long peak = 0;
    if (bench::runCapturingOutput(argv, report) &&
        std::sscanf(report.c_str(), "%lf %llu", &run.seconds, &peak) == 2) {
        run.ok = true;
        run.peakBytes = peak;
    }
    return run;
}

void printRun(const char* what, const bench::ChildRun& run, std::uint64_t page) {
    if (!run.ok) {
        std::printf("  %-40s failed\n", what);
        return;
    }
    std::printf("  %-40s %6.3f s, peak %6.1f MB (%.2f x the page)\n", what, run.seconds,
                megabytes(run.peakBytes), static_cast<double>(run.peakBytes) / page);
}

void benchWholeProgram(const std::string& self, const std::string& page, const char* name,
                       bool withLinks) {
    const std::uint64_t bytes = fileSize(page);
    std::printf("\n%s (%.1f MB), the whole program in a fresh process\n", name, megabytes(bytes));
    const bench::ChildRun intoView = measured(self, {self, "--whole-program", page}, "/dev/null");
    printRun("delacer, into the view", intoView, bytes);
    const std::uint64_t limit =
        static_cast<std::uint64_t>(kMemoryFactor * static_cast<double>(bytes)) + kMemoryAllowance;
    if (intoView.ok && bytes >= kBigPage)
        std::printf("    peak memory target <= %.0f MB (4 x the page + 64 MB): %s\n",
                    megabytes(limit), intoView.peakBytes <= limit ? "met" : "missed");
    printRun("delacer, into the view and OUT.txt",
             measured(self, {self, "--whole-program", page, "OUT.txt"}, "/dev/null"), bytes);
    if (withLinks)
        printRun("links -dump > out.txt", measured(self, {"links", "-dump", page}, "out.txt"),
                 bytes);
}

// ---- 4: Exit while a worker is busy with the 100 MB page -----------------------------

void runEventLoopFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void benchExitDuringWork(const std::string& self) {
    std::printf(
        "\nExit %d ms into work on the 100 MB page, until no worker runs (fresh "
        "processes)\n",
        kExitAfterMilliseconds);
    for (const char* work : {"conversion", "raw-load", "save"}) {
        std::string report;
        double seconds = 0;
        if (!bench::runCapturingOutput({self, "--exit-during", work, kBigPageName}, report) ||
            std::sscanf(report.c_str(), "%lf", &seconds) != 1) {
            std::printf("  %-12s failed\n", work);
            continue;
        }
        std::printf("  %-12s %6.3f s (target <= %.1f s: %s)\n", work, seconds, kExitTarget,
                    seconds <= kExitTarget ? "met" : "missed");
    }
}

// ---- The modes of the executable ------------------------------------------------------

// --measure OUTPUT PROGRAM ARGS...: runs the program with its standard output into OUTPUT
// and prints its wall time and peak resident bytes.
int measureMode(int argc, char* argv[]) {
    const std::vector<std::string> command(argv + 3, argv + argc);
    const bench::ChildRun run = bench::runChild(command, argv[2]);
    if (!run.ok)
        return 1;
    std::printf("%.6f %llu\n", run.seconds, static_cast<unsigned long long>(run.peakBytes));
    return 0;
}

// --whole-program PAGE [OUT]: the program as `delacer PAGE [OUT]` runs it, up to the end
// of the conversion that the command line starts.
int wholeProgramMode(int argc, char* argv[]) {
    QApplication application(argc, argv);
    useProgramResources();
    sourceFileName = argv[2];
    commandLineFile = 1;
    if (argc > 3)
        outputFileName = argv[3];
    MainWindow window(mainWindowResource);
    waitForWorkers();
    // As Exit ends the program: at once, the main window not destroyed first.
    std::exit(0);
}

// --exit-during WORK PAGE: starts WORK (conversion, raw-load or save) on PAGE, lets it run
// for a while, then asks the workers to stop as the program's end does and prints the
// seconds until none runs.
int exitDuringMode(int argc, char* argv[]) {
    QApplication application(argc, argv);
    useProgramResources();
    MainWindow window(mainWindowResource);
    const std::string work = argv[2];
    sourceFileName = argv[3];
    window.currentFile = argv[3];
    if (work == "conversion") {
        window.reloadAndStrip();
    } else {
        window.reloadRaw();
    }
    if (work == "save") {
        waitForWorkers();
        savePath = "saved.txt";
        setMenusEnabled(window, 0);
        startWorker(window, new SaveThreadFn(&window, 4096));
    }
    runEventLoopFor(kExitAfterMilliseconds);
    const Clock::time_point start = Clock::now();
    IThread::requestStop();
    waitForWorkers();
    std::printf("%.6f\n", secondsSince(start));
    std::fflush(stdout);
    std::exit(0);
}

std::string selfPath() {
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc > 3 && std::strcmp(argv[1], "--measure") == 0)
        return measureMode(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 2 && std::strcmp(argv[1], "--whole-program") == 0)
        return wholeProgramMode(argc, argv);
    if (argc > 3 && std::strcmp(argv[1], "--exit-during") == 0)
        return exitDuringMode(argc, argv);

    bool quick = false;
    std::string realPage = kDefaultRealPage;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
        else if (std::strcmp(argv[i], "--real-page") == 0 && i + 1 < argc)
            realPage = argv[++i];
    }
    const std::string self = selfPath();
    QApplication application(argc, argv);
    bench::ScratchDirectory scratch;
    if (!scratch.ok() || bench::writeGeneratedPage(kPage, kSmallPage) == 0 ||
        (!quick && bench::writeGeneratedPage(kBigPageName, kBigPage) == 0)) {
        std::fprintf(stderr, "delacer_view_bench: cannot write the pages\n");
        return 1;
    }
    useProgramResources();
    {
        MainWindow window(mainWindowResource);
        benchSmallPage(window);
        if (!quick)
            benchBigPage(window);
    }
    if (!quick)
        benchExitDuringWork(self);

    const bool withLinks = bench::onPath("links");
    if (!withLinks)
        std::printf("\n`links` is not on PATH: its figures are left out.\n");
    benchWholeProgram(self, kPage, "Generated 10 MB page", withLinks);
    if (!quick)
        benchWholeProgram(self, kBigPageName, "Generated 100 MB page", withLinks);
    if (fileSize(realPage) == 0) {
        std::printf("\nNo real page at %s: its figures are left out.\n", realPage.c_str());
        return 0;
    }
    benchWholeProgram(self, realPage, "Real page", withLinks);
    if (writeCopies(realPage, "real-10.htm", kSmallPage))
        benchWholeProgram(self, "real-10.htm", "Real page, copies to 10 MB", withLinks);
    if (!quick && writeCopies(realPage, "real-100.htm", kBigPage))
        benchWholeProgram(self, "real-100.htm", "Real page, copies to 100 MB", withLinks);
    return 0;
}
