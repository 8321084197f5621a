#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/globals.h"
#include "app/main_window.h"
#include "app/program_entry.h"
#include "engine/chain_files.h"
#include "platform/crt/stream.h"
#include "platform/thread/ithread.h"
#include "resources/resource_ids.h"
#include "tests/app/box_log.h"
#include "tests/app/child_program.h"
#include "tests/app/file_bytes.h"
#include "tests/support/resource_limits.h"

// Work that the system refuses storage: a full disk under "__tmp2__" (a file size limit
// here) takes the failure path of the conversion, and running out of memory (an address
// space limit, in a child program) ends the work with a box that says so. Either way
// nothing cut short is shown or written as a result, what the work held is given back and
// the program goes on working.

namespace {

const QByteArray programTitle = " Delacer version 1.20 - HTML Code Untagger";

QByteArray largePage() {
    QByteArray page;
    for (int i = 0; i < 20000; ++i)
        page += "<P>line " + QByteArray::number(i) + " <A HREF=link" + QByteArray::number(i) +
                ".htm>link</A></P>\n";
    return page;
}

// The memory files a conversion makes, and which of them are still there.
QByteArray memoryFilesLeft() {
    QByteArray left;
    for (const char* name : {kLinkFile, kNulFreeFile, kCollapsedFile, kQuotesFile, kTagFreeFile,
                             kDecodedFile, kTrimmedFile, kNormalisedFile}) {
        if (crt::FILE* file = crt::fopen(name, "r type=memory")) {
            crt::fclose(file);
            left += QByteArray(left.isEmpty() ? "" : " ") + name;
        }
    }
    return left.isEmpty() ? "none" : left;
}

// What the window shows and what the work left behind, as one line.
QByteArray stateOf(MainWindow& window) {
    return "view \"" + QByteArray(window.view.text().c_str()).replace("\r\n", "/") +
           "\", title \"" + QByteArray(window.title.viewText().c_str()) + "\", menus " +
           (window.menuBar.isItemEnabled(cmdOpenFile) ? "on" : "off") + ", busy " +
           QByteArray::number(conversionBusy.load()) + ", __tmp2__ " +
           (QFile::exists(kResultFile) ? "kept" : "gone") + ", memory files " + memoryFilesLeft();
}

void report(const QByteArray& line) {
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

// A program whose address space leaves spareMiB for its work, not enough for BIG, which it
// converts (KIND "convert") or loads unconverted ("raw"); then, with the limit lifted, it
// does the same with SMALL.
int runChild(char* arguments[]) {
    const QByteArray kind = arguments[0];
    const char* big = arguments[1];
    const char* small = arguments[2];
    const unsigned long spareMiB = std::strtoul(arguments[3], nullptr, 10);
    useProgramResources();
    BoxLog boxes({}, true);
    MainWindow window(mainWindowResource);
    SaveTemp = std::atoi(arguments[4]);
    const auto work = [&](const char* file) {
        if (kind == "convert") {
            sourceFileName = file;
            window.reloadAndStrip();
        } else {
            window.currentFile = file;
            window.reloadRaw();
        }
        IThread::waitForRunningThreads();
    };
    if (!limitAddressSpace(spareMiB << 20)) {
        report("no limit");
        return 1;
    }
    work(big);
    liftLimit(RLIMIT_AS);
    report(stateOf(window));
    work(small);
    report(stateOf(window));
    return 0;
}

}  // namespace

class ResourceShortageTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { useProgramResources(); }
    void init() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
        QVERIFY(QDir::setCurrent(folder->path()));
        sourceFileName = IString();
        outputFileName = "out.txt";
        SaveTemp = AddUrl = 0;
        conversionBusy = 0;
    }
    void cleanup() {
        liftLimit(RLIMIT_FSIZE);
        IThread::waitForRunningThreads();
        window.reset();
        outputFileName = IString();
    }

    void aFullDiskTakesTheFailurePath_data() {
        QTest::addColumn<int>("saveTemp");
        QTest::newRow("SaveTemp off") << 0;
        QTest::newRow("SaveTemp on: a cut __tmp2__ is no text to hand over") << 1;
    }
    void aFullDiskTakesTheFailurePath() {
        QFETCH(int, saveTemp);
        writeFile("page.htm", largePage());
        writeFile("out.txt", "old contents");
        SaveTemp = AddUrl = saveTemp;
        window = std::make_unique<MainWindow>(mainWindowResource);
        sourceFileName = "page.htm";
        QVERIFY(limitFileSize(64 * 1024));
        window->reloadAndStrip();
        IThread::waitForRunningThreads();

        QCOMPARE(stateOf(*window),
                 "view \"\", title \" Unable to open file\", menus on, busy 0, "
                 "__tmp2__ gone, memory files none");
        QCOMPARE(window->sourceOpened, 0);
        QCOMPARE(bytesOf("out.txt"), QByteArray("old contents"));

        QVERIFY(liftLimit(RLIMIT_FSIZE));
        window->reloadAndStrip();
        IThread::waitForRunningThreads();
        QCOMPARE(window->sourceOpened, 1);
        QVERIFY(bytesOf("out.txt").startsWith("line 0 link\r\n"));
        QVERIFY(bytesOf("out.txt").size() > 64 * 1024);
    }

    // The room each row leaves is measured on this system: for the import rows, more than
    // the chain needs for the page and less than the view's import does, with about a
    // third to spare either way.
    void outOfMemoryEndsTheWorkWithABox_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("bigMiB");
        QTest::addColumn<int>("spareMiB");
        QTest::addColumn<int>("saveTemp");
        QTest::addColumn<QString>("left");   // "__tmp2__ ..." after the big file
        QTest::addColumn<QString>("small");  // what the view shows after the small file

        QTest::newRow("conversion: the memory files run out")
            << "convert" << 96 << 48 << 0 << "__tmp2__ gone"
            << "small///";
        QTest::newRow("conversion: the view's import runs out")
            << "convert" << 24 << 200 << 0 << "__tmp2__ gone"
            << "small///";
        QTest::newRow("conversion: the view's import runs out, SaveTemp keeps __tmp2__")
            << "convert" << 24 << 200 << 1 << "__tmp2__ kept"
            << "small///";
        QTest::newRow("raw load: the view's import runs out")
            << "raw" << 96 << 48 << 0 << "__tmp2__ gone"
            << "<P>small</P>";
    }
    void outOfMemoryEndsTheWorkWithABox() {
        if (!kAddressSpaceCanBeLimited)
            QSKIP("the sanitizer's reserved address space leaves no room for a limit");
        QFETCH(QString, kind);
        QFETCH(int, bigMiB);
        QFETCH(int, spareMiB);
        QFETCH(int, saveTemp);
        QFETCH(QString, left);
        QFETCH(QString, small);
        writeFile("big.htm", QByteArray(bigMiB << 20, 'x'));
        writeFile("small.htm", "<P>small</P>\n");
        ChildProgram child(folder->path(), {kind, "big.htm", "small.htm", QString::number(spareMiB),
                                            QString::number(saveTemp)});
        QCOMPARE(child.finish(), 0);

        const QString box =
            "box " + programTitle + " |  Not enough memory for this page. | information | 1";
        const QString state = "title \"" + programTitle + "\", menus on, busy 0, ";
        const QString smallLeft = saveTemp ? "__tmp2__ kept" : "__tmp2__ gone";
        QCOMPARE(child.lines(),
                 (QStringList{box, "view \"\", " + state + left + ", memory files none",
                              "view \"" + small + "\", " + state + smallLeft + ", memory files " +
                                  (kind == "convert" ? kLinkFile : "none")}));
    }

  private:
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<MainWindow> window;
};

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc >= 7 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argv + 2);
    ResourceShortageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "resource_shortage_test.moc"
