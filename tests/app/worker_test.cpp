/*
 * Runs the conversion, raw load and save workers against a real MainWindow and checks the result
 * from the main thread. A typical test writes its files, sets the globals, builds the window,
 * attaches a WorkerJournal and starts a worker, then calls IThread::waitForRunningThreads. The
 * worker's calls into the window are served during that wait, so a journal attached before it
 * misses none of them. The globals and the current directory are shared by all tests; init resets
 * the globals and empties the directory, and cleanup lets workers finish before the window goes.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>

#include "app/check_file_access.h"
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
#include "tests/app/file_bytes.h"
#include "tests/app/file_permissions.h"
#include "tests/app/worker_journal.h"

// The worker threads as the main window sees them: each worker's steps in their order, the
// conversion, the raw load and the save with their outcomes and the bytes written, the idle
// time class, and the conversion of the file named on the command line.

namespace {

// The leading blanks belong to these strings. The full title is the file name, \" - \" and then
// this text, so `page.htm` is followed by a hyphen and two blanks.
const QString programTitle = " Delacer version 1.20 - HTML Code Untagger";
const QString unableToOpen = " Unable to open file";
const QString overwriteQuestion = " File exists - overwrite ?";
const QString writeError = " File creation or File write error.";

// The window and its workers read these globals, so a value left by one test would change the
// next. UseUnderscore is the one flag here that starts at 1.
void resetGlobals() {
    sourceFileName = outputFileName = savePath = LoadDefault = IString();
    for (int* flag : {&QUOTES, &HTTP, &NoNL, &NoBR, &AddUrl, &MixUrl, &SaveTemp, &ToClipboard,
                      &idleFlag, &UseSaveDir, &UseLoadDir, &commandLineFile})
        *flag = 0;
    UseUnderscore = 1;
    conversionBusy = 0;
}

// The threads of earlier workers may still be on their way out after their function ended.
void waitForWorkerThreadsToLeave() {
    while (!WorkerJournal::workerThreads().isEmpty()) QThread::yieldCurrentThread();
}

// A page and the text the view shows for it: the lines of the result, CR LF between them.
const QByteArray page = "<HTML><BODY>\n<H1>Delacer</H1>\n<P>Fish &amp; chips</P>\n</BODY></HTML>\n";
// The tags are gone, &amp; has become & and the text ends in three CR LF. Files written from it
// add one 0x1A.
const QByteArray pageText = "Delacer\r\n\r\nFish & chips\r\n\r\n\r\n";

}  // namespace

class WorkerTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        useProgramResources();
        QVERIFY(folder.isValid());
        // The tests use relative names such as page.htm and __tmp2__, and this keeps them all
        // inside the temporary directory.
        QVERIFY(QDir::setCurrent(folder.path()));
    }
    void init() {
        resetGlobals();
        // The journal looks for exactly one worker thread when it reads the scheduling class. A
        // thread left over from the test before would make it report `several`.
        waitForWorkerThreadsToLeave();
        // A saved.txt or out.txt from an earlier row would change what the next one finds. The
        // comma makes both calls the body of the loop.
        for (const QString& name : QDir().entryList(QDir::Files))
            QFile(name).setPermissions(QFile::ReadOwner | QFile::WriteOwner), QFile::remove(name);
    }
    void cleanup() {
        // A worker works on the window, so it has to end before the window is destroyed. This also
        // covers a test that failed before its own wait.
        IThread::waitForRunningThreads();
        window.reset();
    }

    void conversionShowsTheTextAndEndsInOrder() {
        writeFile("page.htm", page);
        build();
        // Gives the worker something to clear, so that emptying the view is a real change and
        // shows up as the first journal entry. The journal is attached afterwards and does not
        // record this line.
        window->view.appendText("old text");
        WorkerJournal journal(*window);
        sourceFileName = "page.htm";
        send(cmdReload);
        // The command has returned with the worker merely started, and the menus must already be
        // off.
        QVERIFY(!window->menuBar.isItemEnabled(cmdOpenFile));
        IThread::waitForRunningThreads();

        // The view is cleared, filled, and then the end event arrives. 4096 is workerEndEvent, the
        // one event id the journal records. The journal sees it before the window has dealt with
        // it: the menus are still off in this entry and on in the state read after the wait.
        const QStringList expected{
            "view: ",
            "view: " + WorkerJournal::shown(pageText.constData()),
            "event 4096 0 0: title=" + programTitle + ", menus off, cursor 0",
        };
        QCOMPARE(journal.entries(), expected);
        QCOMPARE(journal.state(), "title=" + programTitle + ", menus on, cursor 0");
        QCOMPARE(QByteArray(window->titleText().c_str()), "page.htm - " + programTitle.toLatin1());
        QCOMPARE(window->sourceOpened, 1);
        QCOMPARE(conversionBusy.load(), 0);
        // With SaveTemp at 0 the intermediate file is removed, and with an empty outputFileName no
        // output file is written.
        QVERIFY(!QFile::exists("__tmp2__"));
        QVERIFY(!QFile::exists("out.txt"));
    }

    void conversionOfAMissingSource() {
        build();
        window->view.appendText("old text");
        WorkerJournal journal(*window);
        sourceFileName = "missing.htm";
        send(cmdReload);
        IThread::waitForRunningThreads();

        // The view is cleared although the source cannot be opened, and the error title is in
        // place before the end event. The menus come back and conversionBusy returns to 0 as after
        // a success.
        QCOMPARE(journal.entries(),
                 (QStringList{
                     "view: ",
                     "event 4096 0 0: title=" + unableToOpen + ", menus off, cursor 0",
                 }));
        QCOMPARE(journal.state(), "title=" + unableToOpen + ", menus on, cursor 0");
        QCOMPARE(QByteArray(window->titleText().c_str()),
                 "missing.htm - " + unableToOpen.toLatin1());
        QCOMPARE(window->sourceOpened, 0);
        QCOMPARE(conversionBusy.load(), 0);
        QVERIFY(!QFile::exists("__tmp2__"));
    }

    void rawLoad_data() {
        QTest::addColumn<QByteArray>("file");  // "(missing)": no such file
        QTest::addColumn<QByteArray>("viewText");
        // The two titles differ when a raw load fails: the error title appears only after the
        // journal has seen the end event. A failed conversion has it there already.
        QTest::addColumn<QString>("titleAtEvent");
        QTest::addColumn<QString>("titleAtEnd");
        QTest::addColumn<int>("sourceOpened");

        QTest::newRow("N bytes: all but the last, markup and all")
            << QByteArray("<P>a &amp; b\r\nc</P>!") << QByteArray("<P>a &amp; b\r\nc</P>")
            << programTitle << programTitle << 1;
        QTest::newRow("2 bytes") << QByteArray("ab") << QByteArray("a") << programTitle
                                 << programTitle << 1;
        // Dropping the last byte leaves nothing, and this counts as a failure: the file exists,
        // yet the title says that it cannot be opened and sourceOpened is 0.
        QTest::newRow("1 byte") << QByteArray("x") << QByteArray() << programTitle << unableToOpen
                                << 0;
        QTest::newRow("missing file")
            << QByteArray("(missing)") << QByteArray() << programTitle << unableToOpen << 0;
    }
    void rawLoad() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, viewText);
        QFETCH(QString, titleAtEvent);
        QFETCH(QString, titleAtEnd);
        QFETCH(int, sourceOpened);

        if (file != "(missing)")
            writeFile("page.htm", file);
        build();
        window->view.appendText("old text");
        WorkerJournal journal(*window);
        // The raw load takes its file from the window, not from sourceFileName, which is empty
        // here.
        window->currentFile = "page.htm";
        send(cmdReloadRaw);
        IThread::waitForRunningThreads();

        QStringList expected{"view: "};
        // With no text loaded the view stays as it was after clearing, so there is no second view
        // entry.
        if (!viewText.isEmpty())
            expected << "view: " + WorkerJournal::shown(viewText.constData());
        expected << "event 4096 0 0: title=" + titleAtEvent + ", menus off, cursor 0";
        QCOMPARE(journal.entries(), expected);
        QCOMPARE(journal.state(), "title=" + titleAtEnd + ", menus on, cursor 0");
        QCOMPARE(window->sourceOpened, sourceOpened);
    }

    void rawLoadAfterAFailedConversionKeepsItsOwnTitle() {
        writeFile("page.htm", "<B>x</B>");
        build();
        sourceFileName = "page.htm";
        window->currentFile = "gone.htm";  // what Open File would have left
        sourceFileName = "gone.htm";
        send(cmdReload);
        IThread::waitForRunningThreads();
        QCOMPARE(QString(window->title.viewText().c_str()), unableToOpen);

        // The title still shows the error of the failed conversion, and a successful raw load has
        // to replace it.
        window->currentFile = "page.htm";
        send(cmdReloadRaw);
        IThread::waitForRunningThreads();
        QCOMPARE(QString(window->title.viewText().c_str()), programTitle);
        // The file has eight bytes and the last one, the closing >, is dropped.
        QCOMPARE(QByteArray(window->view.text().c_str()), QByteArray("<B>x</B"));
    }

    void save_data() {
        QTest::addColumn<QByteArray>("existing");  // "(missing)": no file there yet
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QByteArray>("viewText");
        QTest::addColumn<QString>("path");
        // The answers for the boxes in the order they open; as the row names show, 6 is Yes and 7
        // is No. The next column lists the boxes expected.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QByteArray>("written");

        const QString title = programTitle;
        const QString question = title + " | " + overwriteQuestion + " | question | 6,7";
        const QString error = title + " | " + writeError + " | information | 1";
        const QByteArray text = "line one\nline two\n";
        // The 18 bytes of the view's text gain two CR and the final 0x1A, which makes 21.
        const QByteArray file = "line one\r\nline two\r\n\x1a";
        const QByteArray old = "old contents";
        const QByteArray missing = "(missing)";

        QTest::newRow("new file") << missing << false << text << "saved.txt" << QList<int>{}
                                  << QStringList{} << file;
        QTest::newRow("existing file, Yes") << old << false << text << "saved.txt" << QList<int>{6}
                                            << QStringList{question} << file;
        QTest::newRow("existing file, No")
            << old << false << text << "saved.txt" << QList<int>{7} << QStringList{question} << old;
        // A file that cannot be written brings the error without asking about overwriting first.
        QTest::newRow("read-only file: error at once")
            << old << true << text << "saved.txt" << QList<int>{} << QStringList{error} << old;
        QTest::newRow("empty view") << missing << false << QByteArray() << "saved.txt"
                                    << QList<int>{} << QStringList{error} << missing;
        // Yes alone must not empty the file: with nothing to save, the error follows the question
        // and the old contents stay.
        QTest::newRow("empty view, existing file, Yes")
            << old << false << QByteArray() << "saved.txt" << QList<int>{6}
            << QStringList{question, error} << old;
        QTest::newRow("empty path")
            << missing << false << text << "" << QList<int>{} << QStringList{error} << missing;
        QTest::newRow("cannot be created") << missing << false << text << "no/such/dir/saved.txt"
                                           << QList<int>{} << QStringList{error} << missing;
    }
    void save() {
        QFETCH(QByteArray, existing);
        QFETCH(bool, readOnly);
        QFETCH(QByteArray, viewText);
        QFETCH(QString, path);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, boxes);
        QFETCH(QByteArray, written);

        if (existing != "(missing)")
            writeFile("saved.txt", existing);
        if (readOnly)
            QFile("saved.txt").setPermissions(QFile::ReadOwner);
        build();
        window->view.appendText(viewText.constData());
        WorkerJournal journal(*window);
        BoxLog log(answers);
        savePath = path.toLatin1().constData();
        // The worker is started directly and not through the window's command, so the test turns
        // the menus off itself. Otherwise `menus on` in the journal would not show that the worker
        // enabled them.
        setMenusEnabled(*window, 0);
        startWorker(*window, new SaveThreadFn(window.get(), workerEndEvent));
        // The boxes are opened and answered during this wait, so the log is complete only after
        // it.
        IThread::waitForRunningThreads();

        QCOMPARE(log.boxes(), boxes);
        QCOMPARE(bytesOf("saved.txt"), written);
        // The save worker enables the menus first, then posts its event.
        QCOMPARE(journal.entries().last(), "event 4096 0 0: title=, menus on, cursor " +
                                               QString::number(window->view.cursorPosition()));
    }

    void idleTimeOnlyWhenItemIsChecked_data() {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("policy");
        QTest::newRow("item 1055 checked") << true << "idle";
        QTest::newRow("item 1055 not checked") << false << "normal";
    }
    void idleTimeOnlyWhenItemIsChecked() {
        QFETCH(bool, checked);
        QFETCH(QString, policy);
        writeFile("page.htm", page);
        build();
        // The journal reads the thread's scheduling class at the first change of the text.
        // Clearing this text is that change, made while the worker waits for the window.
        window->view.appendText("old text");
        window->menuBar.checkItem(cmdIdlePriority, checked);
        idleFlag = checked ? 0 : 1;  // the check mark decides, not the flag
        WorkerJournal journal(*window);
        sourceFileName = "page.htm";
        send(cmdReload);
        IThread::waitForRunningThreads();
        QCOMPARE(journal.policyWhileRunning(), policy);
        // Only the worker's class may drop; the main thread keeps its own.
        QCOMPARE(IThread::currentPriorityClass(), IPriorityClass::regular);
    }

    // The profile may turn idle time on, but its check mark comes after the first
    // conversion has started.
    void commandLineConversionWritesTheOutputFile() {
        writeFile("page.htm", page);
        // These globals must be set before build, because constructing the window starts the
        // conversion.
        sourceFileName = "page.htm";
        outputFileName = "out.txt";
        commandLineFile = 1;
        idleFlag = 1;
        build();
        WorkerJournal journal(*window);  // in time: the worker waits for the event loop
        IThread::waitForRunningThreads();
        QCOMPARE(journal.policyWhileRunning(), "normal");
        QCOMPARE(bytesOf("out.txt"), pageText + '\x1a');
        QCOMPARE(QByteArray(window->view.text().c_str()), pageText);
        QCOMPARE(QByteArray(window->titleText().c_str()), "page.htm - " + programTitle.toLatin1());
        // The mark is set in the end although this worker ran at normal class, so the setting
        // counts for workers started later.
        QVERIFY(window->menuBar.isItemChecked(cmdIdlePriority));
        QVERIFY(!QFile::exists("__tmp2__"));
    }

    void commandLineWithAnEmptyNameStartsNothing() {
        // sourceFileName is still empty from resetGlobals. The flag alone must start no thread,
        // and the title has no file name in front.
        commandLineFile = 1;
        build();
        QCOMPARE(IThread::runningCount(), 0ul);
        QCOMPARE(QString(window->titleText().c_str()), programTitle);
        QVERIFY(!window->menuBar.isItemEnabled(cmdReload));
        QVERIFY(window->menuBar.isItemEnabled(cmdOpenFile));
    }

    void everyCompletedConversionRewritesTheOutputFile() {
        outputFileName = "out.txt";
        build();
        sourceFileName = "page.htm";
        writeFile("page.htm", "first");
        send(cmdReload);
        IThread::waitForRunningThreads();
        QCOMPARE(bytesOf("out.txt"), QByteArray("first\r\n\r\n\x1a"));

        // The shorter or longer result must replace the file as a whole; appending would leave
        // `first` in front.
        writeFile("page.htm", "second");
        send(cmdReload);
        IThread::waitForRunningThreads();
        QCOMPARE(bytesOf("out.txt"), QByteArray("second\r\n\r\n\x1a"));

        // A conversion that cannot open its source leaves the output of the last successful one
        // untouched.
        QFile::remove("page.htm");
        send(cmdReload);
        IThread::waitForRunningThreads();
        QCOMPARE(bytesOf("out.txt"), QByteArray("second\r\n\r\n\x1a"));
    }

    void saveTempKeepsTheConvertedFile() {
        writeFile("page.htm", page);
        SaveTemp = 1;
        build();
        sourceFileName = "page.htm";
        send(cmdReload);
        IThread::waitForRunningThreads();
        // The view holds all of it but the last LF, so the two agree byte for byte.
        QCOMPARE(bytesOf("__tmp2__"), pageText);
    }

    void checkFileAccessStates() {
        writeFile("writable.txt", "x");
        writeFile("readonly.txt", "x");
        QFile("readonly.txt").setPermissions(QFile::ReadOwner);
        QCOMPARE(checkFileAccess("missing.txt"), 0);
        QCOMPARE(checkFileAccess("writable.txt"), 1);
        // Read-only gives -1, which is also non-zero, so a caller has to compare with 1 to learn
        // that a file can be written.
        QCOMPARE(checkFileAccess("readonly.txt"), -1);
        // An empty name gives the same result as a missing file.
        QCOMPARE(checkFileAccess(""), 0);
    }

  private:
    // Globals read during construction, such as commandLineFile, have to be set before this call.
    void build() { window = std::make_unique<MainWindow>(mainWindowResource); }
    // Calls the window's command handler directly, so whether the menu entry is enabled plays no
    // part. The event lives on the stack and ends with this call, while the worker it starts may
    // run on.
    void send(unsigned long id) {
        ICommandEvent event(window.get(), id);
        window->command(event);
    }

    // Declared before window and therefore destroyed after it, so the directory outlasts a window
    // that is still there.
    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;
};

// Written out instead of QTEST_MAIN, which would leave no place for a call ahead of the
// QApplication. The result of qExec becomes the exit status and is 0 when all tests pass.
int main(int argc, char* argv[]) {
    // Before any thread starts, so that a read-only file stays read-only for root too.
    obeyFileModes();
    QApplication application(argc, argv);
    WorkerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "worker_test.moc"
