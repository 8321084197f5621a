#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/globals.h"
#include "app/main_window.h"
#include "app/program_entry.h"
#include "app/set_menus_enabled.h"
#include "app/start_worker.h"
#include "app/thread_functions.h"
#include "app/workers.h"
#include "platform/thread/ithread.h"
#include "resources/resource_ids.h"
#include "tests/app/box_log.h"
#include "tests/app/file_permissions.h"

// The ways a conversion or a running worker ends the program: the access-error box after
// which every command but Exit ends it, the fatal check of reload and strip, and an Exit
// while a worker runs, which lets the worker finish first. Each ends the process, so each
// runs in a child: this binary started again with "--child SCENARIO [COMMAND]", in a
// temporary current directory. The child prints every box it answers and what it sees.

namespace {

const QByteArray page = "<P>Fish &amp; chips</P>";
const QByteArray pageText = "Fish & chips\r\n\r\n\r\n";

void writeFile(const char* name, const QByteArray& bytes) {
    QFile file(name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

void send(MainWindow& window, unsigned long id) {
    ICommandEvent event(&window, id);
    window.command(event);
}

void report(const char* what) {
    std::printf("%s\n", what);
    std::fflush(stdout);
}

// "__tmp2__" may be written but not read, so the view cannot load the converted text: the
// access error of the import.
void convertWithUnreadableResult(MainWindow& window) {
    writeFile("page.htm", page);
    writeFile("__tmp2__", "");
    QFile("__tmp2__").setPermissions(QFile::WriteOwner);
    sourceFileName = "page.htm";
    outputFileName = "out.txt";
    window.reloadAndStrip();
    IThread::waitForRunningThreads();
    std::printf("conversionBusy %d, sourceOpened %d, view \"%s\", __tmp2__ %s, out.txt %s\n",
                conversionBusy.load(), window.sourceOpened, window.view.text().c_str(),
                QFile::exists("__tmp2__") ? "kept" : "gone",
                QFile::exists("out.txt") ? "written" : "absent");
    std::fflush(stdout);
}

int runChild(const QByteArray& scenario, const char* command) {
    useProgramResources();
    BoxLog boxes({}, true);
    MainWindow window(mainWindowResource);
    if (scenario == "access-error") {
        convertWithUnreadableResult(window);
        send(window, std::strtoul(command, nullptr, 10));
    } else if (scenario == "reload-after-access-error") {
        conversionBusy = 1;
        sourceFileName = "page.htm";
        window.reloadAndStrip();
    } else if (scenario == "exit-during-conversion") {
        writeFile("page.htm", page);
        writeFile("out.txt", "old output");
        sourceFileName = "page.htm";
        outputFileName = "out.txt";
        window.reloadAndStrip();
        send(window, cmdExit);
    } else if (scenario == "exit-during-a-long-save") {
        const std::string line(79, 'x');
        std::string text;
        for (int i = 0; i < 40000; ++i) text += line + '\n';
        window.view.appendText(text.c_str());
        savePath = "saved.txt";
        setMenusEnabled(window, 0);
        startWorker(window, new SaveThreadFn(&window, workerEndEvent));
        send(window, cmdExit);
    } else if (scenario == "exit-during-save") {
        window.view.appendText("saved text\n");
        savePath = "saved.txt";
        setMenusEnabled(window, 0);
        startWorker(window, new SaveThreadFn(&window, workerEndEvent));
        send(window, cmdExit);
    }
    report("returned");
    return 3;
}

struct ChildRun {
    int status = -1;
    QStringList lines;
};

}  // namespace

class ConversionEndTest : public QObject {
    Q_OBJECT

  private slots:
    void accessErrorThenAnyCommandButExitEndsTheProgram_data() {
        QTest::addColumn<unsigned long>("command");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<bool>("tmp2Kept");

        const QString fatal = "box Exception Caught | Uknown error - will abort | no icon | 1";
        QTest::newRow("Open File") << cmdOpenFile << QStringList{fatal} << true;
        QTest::newRow("Reload") << cmdReload << QStringList{fatal} << true;
        QTest::newRow("Select All") << cmdSelectAll << QStringList{fatal} << true;
        QTest::newRow("Exit: no box, __tmp2__ deleted") << cmdExit << QStringList{} << false;
    }
    void accessErrorThenAnyCommandButExitEndsTheProgram() {
        QFETCH(unsigned long, command);
        QFETCH(QStringList, after);
        QFETCH(bool, tmp2Kept);

        const ChildRun run = runChild("access-error", QByteArray::number(qulonglong(command)));
        QCOMPARE(run.status, 0);
        QCOMPARE(run.lines.size(), 2 + after.size());
        // The box names the failed access; the title is string 2010.
        QVERIFY2(run.lines[0].startsWith(
                     "box  An exception occurred - please exit Delacer and e-mail the page's URL"
                     " information to the support address on the Delacer web page | "),
                 qPrintable(run.lines[0]));
        QVERIFY2(run.lines[0].endsWith(" | information | 1"), qPrintable(run.lines[0]));
        QVERIFY2(run.lines[0].contains("__tmp2__"), qPrintable(run.lines[0]));
        QCOMPARE(run.lines[1],
                 "conversionBusy 1, sourceOpened 1, view \"\", __tmp2__ kept, "
                 "out.txt absent");
        QCOMPARE(run.lines.mid(2), after);
        QCOMPARE(QFile::exists(folder->filePath("__tmp2__")), tmp2Kept);
    }

    void reloadAfterAnAccessErrorEndsTheProgramWithItsOwnText() {
        const ChildRun run = runChild("reload-after-access-error");
        QCOMPARE(run.status, 0);
        QCOMPARE(
            run.lines,
            QStringList{"box Exception Caught | Uknown error - program will abort | no icon | 1"});
    }

    // Exit stops the conversion at its next pass and waits for the worker: nothing half
    // done is delivered, so the output file keeps its old contents, and "__tmp2__" is gone.
    void exitDuringAConversionStopsIt() {
        const ChildRun run = runChild("exit-during-conversion");
        QCOMPARE(run.status, 0);
        QCOMPARE(run.lines, QStringList{});
        QCOMPARE(bytesOf("out.txt"), QByteArray("old output"));
        QVERIFY(!QFile::exists(folder->filePath("__tmp2__")));
    }

    void exitDuringASaveLetsItFinish() {
        const ChildRun run = runChild("exit-during-save");
        QCOMPARE(run.status, 0);
        QCOMPARE(run.lines, QStringList{});
        QCOMPARE(bytesOf("saved.txt"), QByteArray("saved text\r\n\x1a"));
    }

    // A text of several pieces: the export stops between two of them, writes nothing and
    // shows no error, since the program is ending.
    void exitDuringALongSaveStopsItWithoutAFile() {
        const ChildRun run = runChild("exit-during-a-long-save");
        QCOMPARE(run.status, 0);
        QCOMPARE(run.lines, QStringList{});
        QVERIFY(!QFile::exists(folder->filePath("saved.txt")));
    }

    void init() {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
    }

  private:
    ChildRun runChild(const QByteArray& scenario, const QByteArray& command = QByteArray()) {
        QProcess child;
        child.setWorkingDirectory(folder->path());
        // The children end through exit, which destroys no window: what Qt's caches hold
        // then is not a leak of the program, but LeakSanitizer would fail the exit status.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString options = environment.value("ASAN_OPTIONS");
        environment.insert("ASAN_OPTIONS",
                           (options.isEmpty() ? "" : options + ":") + "detect_leaks=0");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--child", QString(scenario), QString(command)});
        ChildRun run;
        if (!child.waitForFinished(60000))
            return run;
        run.status = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -2;
        for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
            if (!line.isEmpty() && !line.startsWith("QStandardPaths"))
                run.lines << QString::fromLatin1(line);
        return run;
    }
    QByteArray bytesOf(const char* name) const {
        QFile file(folder->filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    std::unique_ptr<QTemporaryDir> folder;
};

int main(int argc, char* argv[]) {
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        // Before any thread starts, so that a file that may not be read stays so for root.
        obeyFileModes();
        QApplication application(argc, argv);
        return runChild(argv[2], argc > 3 ? argv[3] : "");
    }
    QApplication application(argc, argv);
    ConversionEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "conversion_end_test.moc"
