#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>

#include "app/conversion_options_from_flags.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "app/program_entry.h"
#include "app/result_file.h"
#include "engine/chain_files.h"
#include "engine/conversion_chain.h"
#include "platform/crt/file_lock.h"
#include "platform/thread/ithread.h"
#include "resources/resource_ids.h"
#include "tests/app/box_log.h"
#include "tests/app/child_program.h"
#include "tests/app/file_bytes.h"
#include "tests/app/file_permissions.h"
#include "tests/support/lock_probe.h"

// Copies of the program started in one directory share its "__tmp2__": each conversion
// holds it under a lock from writing it to delivering it, so no program ever shows or
// writes another one's text, a conversion waits for its turn while its window answers, and
// Exit's removal waits as well.

namespace {

// Long enough that writing, loading and exporting it take many buffers each.
QByteArray largePage(const char* word) {
    QByteArray page = "<HTML><BODY>\n";
    for (int i = 0; i < 60000; ++i)
        page += "<P>" + QByteArray(word) + " " + QByteArray::number(i) + " &amp; more</P>\n";
    return page + "</BODY></HTML>\n";
}

void report(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// A copy of the program that converts PAGE with the output file OUT, as the command line
// would name them, as soon as the file "go" appears in its directory.
int runChild(const char* page, const char* out) {
    useProgramResources();
    BoxLog boxes({}, true);
    MainWindow window(mainWindowResource);
    report("ready");
    while (!QFile::exists("go")) QThread::usleep(200);
    sourceFileName = page;
    outputFileName = out;
    window.reloadAndStrip();
    IThread::waitForRunningThreads();
    std::printf("sourceOpened %d\n", window.sourceOpened);
    return 0;
}

}  // namespace

class SharedDirectoryTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { useProgramResources(); }
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        QVERIFY(QDir::setCurrent(folder->path()));
        sourceFileName = outputFileName = IString();
        SaveTemp = 0;
        conversionBusy = 0;
    }
    void cleanup() {
        IThread::waitForRunningThreads();
        window.reset();
    }

    // Started together, again and again, two programs each get exactly their own text.
    void twoProgramsConvertingInOneDirectoryNeverMixTheirResults() {
        const QByteArray pages[] = {largePage("alpha"), largePage("bravo")};
        const QByteArray expected[] = {resultOf(pages[0]), resultOf(pages[1])};
        writeFile("alpha.htm", pages[0]);
        writeFile("bravo.htm", pages[1]);
        for (int round = 0; round < 10; ++round) {
            QFile::remove("go");
            ChildProgram alpha(folder->path(), {"alpha.htm", "alpha.txt"});
            ChildProgram bravo(folder->path(), {"bravo.htm", "bravo.txt"});
            QVERIFY(alpha.waitForLine("ready"));
            QVERIFY(bravo.waitForLine("ready"));
            writeFile("go", "");
            QCOMPARE(alpha.finish(), 0);
            QCOMPARE(bravo.finish(), 0);
            QCOMPARE(alpha.lines(), QStringList{"sourceOpened 1"});
            QCOMPARE(bravo.lines(), QStringList{"sourceOpened 1"});
            QVERIFY2(bytesOf("alpha.txt") == expected[0], qPrintable(QString::number(round)));
            QVERIFY2(bytesOf("bravo.txt") == expected[1], qPrintable(QString::number(round)));
            QVERIFY(!QFile::exists(kResultFile));
        }
    }

    void aConversionWaitsForAnotherProgramsResultWhileItsWindowAnswers() {
        crt::FileLock otherProgram;
        QVERIFY(otherProgram.lockForWriting(kResultFile));
        writeFile(kResultFile, "the other program's text");
        writeFile("page.htm", "<P>ours");
        window = std::make_unique<MainWindow>(mainWindowResource);
        sourceFileName = "page.htm";
        window->reloadAndStrip();

        // The worker waits at the lock; the window's own event loop goes on meanwhile.
        bool answered = false;
        QTimer::singleShot(50, [&answered] { answered = true; });
        QTest::qWait(300);
        QVERIFY(answered);
        QCOMPARE(IThread::runningCount(), 1ul);
        QVERIFY(!window->menuBar.isItemEnabled(cmdOpenFile));
        QCOMPARE(bytesOf(kResultFile), QByteArray("the other program's text"));

        otherProgram.release();
        IThread::waitForRunningThreads();
        QCOMPARE(QByteArray(window->view.text().c_str()), QByteArray("ours\r\n\r\n"));
        QCOMPARE(window->sourceOpened, 1);
        QVERIFY(!QFile::exists(kResultFile));
    }

    // The removal of Exit and Exit to Word Processor.
    void removingTheResultFileWaitsForTheProgramThatHoldsIt() {
        crt::FileLock otherProgram;
        QVERIFY(otherProgram.lockForWriting(kResultFile));
        auto removal = std::async(std::launch::async, removeResultFile);
        QCOMPARE(removal.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
        QVERIFY(QFile::exists(kResultFile));
        otherProgram.release();
        removal.get();
        QVERIFY(!QFile::exists(kResultFile));
        removeResultFile();  // no file: nothing to do
    }

    // A file that may be neither read nor written cannot be held by a conversion either.
    void removingAResultFileThatNoProgramCanHold() {
        writeFile(kResultFile, "x");
        QFile(kResultFile).setPermissions(QFileDevice::Permissions());
        removeResultFile();
        QVERIFY(!QFile::exists(kResultFile));
    }

  private:
    // What the output file holds after a conversion of page on its own: the chain's
    // "__tmp2__" and the end-of-file byte of the view's export.
    QByteArray resultOf(const QByteArray& page) {
        QTemporaryDir scratch;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(scratch.path());
        writeFile("page.htm", page);
        const ChainResult result =
            runConversionChain("page.htm", conversionOptionsFromFlags(), conversionBusy);
        conversionBusy = 0;
        const QByteArray text = bytesOf(kResultFile);
        QDir::setCurrent(previous);
        return result == ChainResult::Completed ? text + '\x1a' : QByteArray("(failed)");
    }

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<MainWindow> window;
};

int main(int argc, char* argv[]) {
    // Before any thread starts, so that file modes count for root too.
    obeyFileModes();
    QApplication application(argc, argv);
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argv[2], argv[3]);
    SharedDirectoryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "shared_directory_test.moc"
