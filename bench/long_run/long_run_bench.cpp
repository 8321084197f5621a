// Shows that a long run holds its resources: 300 conversions of random pages in one process,
// each followed by a raw load and a save, all on the real main window's workers, with the
// command-line output file written after every conversion. After the first few rounds and
// then every 50 the same probe round (one fixed page converted, loaded raw and saved) is
// run, and the process's resident memory, the heap in use and its open file descriptors are
// taken after it. Target: the last figures equal to those after the first few, the resident
// memory within the spare storage the memory files keep between conversions.
//
//   delacer_long_run_bench [rounds]
//
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM names another. The pages are
// generated pages of 1 KB to 2 MB with random options, now and then a missing source; the
// same on every run. MB and KB here are 10^6 and 10^3 bytes, MiB 2^20.

#include <dirent.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/main_window.h"
#include "app/program_entry.h"
#include "app/set_menus_enabled.h"
#include "app/start_worker.h"
#include "app/thread_functions.h"
#include "app/workers.h"
#include "bench/html_generator.h"
#include "bench/peak_memory.h"
#include "bench/scratch_directory.h"
#include "platform/thread/ithread.h"
#include "resources/resource_ids.h"

namespace {

constexpr int kRounds = 300;
constexpr int kFirstFew = 5;
constexpr int kProbeEvery = 50;
// As much of the memory files' storage as the conversion chain keeps between conversions.
constexpr std::uint64_t kSpareStorage = 64u << 20;
constexpr double kSmallestPage = 1e3;
constexpr double kLargestPage = 2e6;
constexpr int kMissingSourceEvery = 25;
constexpr std::uint64_t kProbeBytes = 1000000;
constexpr const char* kPage = "page.htm";
constexpr const char* kSaved = "saved.txt";

std::uint64_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The entries of a directory of /proc/self, the listing's own descriptor left out.
int entriesOf(const char* directory) {
    DIR* listing = opendir(directory);
    if (!listing)
        return -1;
    int count = 0;
    while (const dirent* entry = readdir(listing))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(listing);
    return count;
}

int openDescriptors() {
    return entriesOf("/proc/self/fd") - 1;
}

// The threads of the process, and of them those of Qt's paint pool: the raster engine
// hands large fills to a pool of at most one thread per processor, and each pool thread
// holds one descriptor (its event dispatcher's) until it has been idle for 30 s.
struct Threads {
    int all = 0;
    int paintPool = 0;
    int own() const { return all - paintPool; }
};

Threads threads() {
    Threads found;
    DIR* listing = opendir("/proc/self/task");
    if (!listing)
        return found;
    while (const dirent* entry = readdir(listing)) {
        if (entry->d_name[0] == '.')
            continue;
        ++found.all;
        const std::string comm = std::string("/proc/self/task/") + entry->d_name + "/comm";
        char name[64] = "";
        if (std::FILE* file = std::fopen(comm.c_str(), "r")) {
            if (!std::fgets(name, sizeof name, file))
                name[0] = '\0';
            std::fclose(file);
        }
        if (std::strcmp(name, "Thread (pooled)\n") == 0)
            ++found.paintPool;
    }
    closedir(listing);
    return found;
}

// Waits up to `seconds` for `done`, polling each millisecond.
template <typename Done>
void waitUntil(Done done, int seconds) {
    for (int tries = 0; tries < seconds * 1000 && !done(); ++tries) usleep(1000);
}

struct Figures {
    int round;
    std::uint64_t resident;
    std::uint64_t heapInUse;
    int descriptors;
    Threads threads;
    int ownDescriptors() const { return descriptors - threads.paintPool; }
};

Figures figuresAfter(int round) {
    return {round, bench::residentBytes(), heapInUse(), openDescriptors(), threads()};
}

// A box would wait for an answer nobody gives: each is closed and counted.
class BoxCloser {
  public:
    BoxCloser() {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                box->close();
                ++closed_;
            }
        });
        poll_.start(20);
    }
    int closed() const { return closed_; }

  private:
    QTimer poll_;
    int closed_ = 0;
};

class LongRun {
  public:
    explicit LongRun(MainWindow& window)
        : window_(window), threadsWithoutWorkers_(threads().own()) {}

    void round(int index) {
        chooseOptions();
        if (index % kMissingSourceEvery == kMissingSourceEvery - 1) {
            std::remove(kPage);
        } else {
            bench::writeGeneratedPage(kPage, pageBytes(), bench::kPageSeed + index);
        }
        convertLoadAndSave();
    }

    Figures probe(int afterRound) {
        QUOTES = HTTP = NoNL = NoBR = AddUrl = MixUrl = 0;
        bench::writeGeneratedPage(kPage, kProbeBytes);
        convertLoadAndSave();
        // A worker's thread is still on its way out for a moment after its work has ended,
        // and until it is Qt holds its event dispatcher's descriptor.
        waitUntil([this] { return threads().own() <= threadsWithoutWorkers_; }, 5);
        return figuresAfter(afterRound);
    }

  private:
    std::uint64_t pageBytes() {
        const double share = static_cast<double>(random_() >> 11) * 0x1.0p-53;
        return static_cast<std::uint64_t>(kSmallestPage *
                                          std::pow(kLargestPage / kSmallestPage, share));
    }

    // The options a user may combine; NoNL and NoBR exclude each other, as in the menus.
    void chooseOptions() {
        const std::uint64_t bits = random_();
        QUOTES = bits & 1;
        HTTP = (bits >> 1) & 1;
        NoNL = (bits >> 2) & 1;
        NoBR = NoNL ? 0 : (bits >> 3) & 1;
        AddUrl = (bits >> 4) & 1;
        MixUrl = (bits >> 5) & 1;
    }

    void convertLoadAndSave() {
        sourceFileName = kPage;
        window_.reloadAndStrip();
        IThread::waitForRunningThreads();
        window_.reloadRaw();
        IThread::waitForRunningThreads();
        std::remove(kSaved);  // a new file: the save asks nothing
        savePath = kSaved;
        setMenusEnabled(window_, 0);
        startWorker(window_, new SaveThreadFn(&window_, workerEndEvent));
        IThread::waitForRunningThreads();
    }

    MainWindow& window_;
    const int threadsWithoutWorkers_;
    std::mt19937_64 random_;  // default seed: its outputs are fixed by the standard
};

double mib(std::uint64_t bytes) {
    return static_cast<double>(bytes) / (1u << 20);
}

void printFigures(const Figures& f) {
    std::printf("  %11d   %6.1f MiB   %7.1f MiB   %11d (%2d)   %7d (%2d)\n", f.round,
                mib(f.resident), mib(f.heapInUse), f.descriptors, f.threads.paintPool,
                f.threads.all, f.threads.paintPool);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : kRounds;
    bench::ScratchDirectory scratch;
    if (!scratch.ok() || rounds < kFirstFew) {
        std::fprintf(stderr, "usage: delacer_long_run_bench [rounds, at least %d]\n", kFirstFew);
        return 1;
    }
    useProgramResources();
    MainWindow window(mainWindowResource);
    // The output file through a link, as the replacement of a user's file must follow it.
    mkdir("kept", 0755);
    symlink("kept/out.txt", "out.txt");
    outputFileName = "out.txt";
    BoxCloser boxes;
    LongRun run(window);

    std::printf("%d rounds of conversion, raw load and save\n", rounds);
    std::printf("  after round   resident    heap in use   descriptors      threads\n");
    std::printf("                                          (paint pool's)   (paint pool)\n");
    std::vector<Figures> figures;
    for (int index = 0; index < rounds; ++index) {
        run.round(index);
        const int done = index + 1;
        if (done == kFirstFew || done % kProbeEvery == 0 || done == rounds) {
            figures.push_back(run.probe(done));
            printFigures(figures.back());
        }
    }
    waitUntil([] { return threads().paintPool == 0; }, 40);
    const Figures settled = figuresAfter(rounds);
    std::printf("  once the paint pool's threads have ended: %d descriptors, %d threads\n",
                settled.descriptors, settled.threads.all);

    const Figures& first = figures.front();
    const Figures& last = figures.back();
    const bool held = last.resident <= first.resident + kSpareStorage &&
                      last.ownDescriptors() == first.ownDescriptors() &&
                      settled.descriptors == first.ownDescriptors() &&
                      last.threads.own() == first.threads.own();
    std::printf(
        "  resident memory %+.1f MiB (allowed %.0f MiB), own descriptors %+d, own threads %+d"
        "; %d boxes closed: %s\n",
        mib(last.resident) - mib(first.resident), mib(kSpareStorage),
        last.ownDescriptors() - first.ownDescriptors(), last.threads.own() - first.threads.own(),
        boxes.closed(), held ? "held" : "NOT held");
    return held ? 0 : 2;
}
