/*
 * Drives the two save commands through a real MainWindow and checks the name they choose, the
 * bytes on disk, the boxes shown and the state of the menus. Each row gets fresh globals, a
 * scratch directory that is also the current directory, and a new window with known text. A test
 * first sets its globals and arms the answers to coming dialogs, then sends the command, which
 * hands the writing to a worker thread. It must wait for the running threads before it reads the
 * file or the menus, since the worker finishes after the command has returned.
 */
#include <sched.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>

#include "app/globals.h"
#include "app/main_window.h"
#include "app/program_entry.h"
#include "platform/thread/ithread.h"
#include "resources/resource_ids.h"
#include "tests/app/box_log.h"
#include "tests/app/file_permissions.h"
#include "tests/app/frame_widget.h"
#include "tests/app/worker_journal.h"
#include "tests/support/modal_answer.h"

// Save - No Prompt and Save As on the real main window: the file they write and its bytes,
// the proposal the dialog shows, the overwrite question, a dialog ended without a name, an
// unwritable directory, the keys, and the worker's priority.

namespace {

// Begins with a blank, as the resource text does. The two lines below are whole log entries,
// compared character by character, so a change of wording, kind or buttons of a box shows up here.
const QString programTitle = " Delacer version 1.20 - HTML Code Untagger";
const QString question = programTitle + " |  File exists - overwrite ? | question | 6,7";
const QString writeError =
    programTitle + " |  File creation or File write error. | information | 1";

// The answers given to the overwrite question; the same numbers stand at the end of the question
// string.
constexpr int yes = 6;
constexpr int no = 7;

// The view's text, and the bytes a save writes for it.
const QByteArray viewText = "Report: Sales\nline two";
// The line end becomes CR LF and one 0x1A closes the file, so 22 characters turn into 24 bytes.
// The \x1a has to stay last in the literal: a hex escape swallows the hex digits that follow it.
const QByteArray savedText = "Report: Sales\r\nline two\x1a";
// Differs from savedText, so the content after a save tells whether the file was replaced.
const QByteArray oldText = "old contents";

// These globals outlive a window, so a value set by one row would otherwise steer the next. It has
// to run before the window is built.
void resetGlobals() {
    sourceFileName = outputFileName = savePath = Default = LoadDefault = IString();
    Extent = "txt";
    for (int* flag : {&QUOTES, &HTTP, &NoNL, &NoBR, &AddUrl, &MixUrl, &SaveTemp, &ToClipboard,
                      &idleFlag, &UseSaveDir, &UseLoadDir, &commandLineFile})
        *flag = 0;
    // With this on, the blank and the colon in "Report: Sales" each become an underscore, which
    // gives the Report__Sales that the tables expect.
    UseUnderscore = 1;
    conversionBusy = 0;
}

// The file is closed, and its bytes written out, when the QFile goes out of scope, so a command
// sent afterwards finds the complete file.
void writeFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A file that cannot be opened gives a marker instead of an empty array, so a missing file and an
// empty one look different in a failed comparison.
QByteArray bytesOf(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QByteArray bytes(const IString& text) {
    return QByteArray(text.c_str());
}

// The three ways to leave a file dialog without a name; they are the rows of
// saveAsEndedWithoutAName.
enum class Ending { cancel, escape, close };

// Ends the next file dialog without a name, the way the row says.
std::shared_ptr<AnsweredFileDialog> endNextFileDialog(Ending ending) {
    if (ending == Ending::cancel)
        return rejectNextFileDialog();
    // The handler runs later, when the dialog is up and this function has long returned. Handler
    // and caller therefore share the record, and the caller reads seen from it after the command.
    auto record = std::make_shared<AnsweredFileDialog>();
    answerNextModal([record, ending](QWidget* modal) {
        // Stays false if the modal window that appeared is something other than a file dialog; the
        // test then fails on seen.
        record->seen = qobject_cast<QFileDialog*>(modal) != nullptr;
        if (ending == Ending::escape)
            QTest::keyClick(modal, Qt::Key_Escape);
        else
            modal->close();
    });
    return record;
}

}  // namespace

// Lets Ending be a column type in a data table. It has to stand outside any namespace and ahead of
// the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Ending)

class SaveCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { useProgramResources(); }
    // Runs before each row, not just before each test. The order matters: globals first, then the
    // directory, then the window that works with both.
    void init() {
        resetGlobals();
        // The threads of earlier workers may still be on their way out.
        while (!WorkerJournal::workerThreads().isEmpty()) QThread::yieldCurrentThread();
        scratch = std::make_unique<QTemporaryDir>();
        QVERIFY(scratch->isValid());
        // Relative names such as web/page.txt, in the program and in the checks, resolve against
        // this directory.
        QVERIFY(QDir::setCurrent(scratch->path()));
        QDir().mkpath("web");
        QDir().mkpath("out");
        window = std::make_unique<MainWindow>(mainWindowResource);
        window->view.appendText(viewText.constData());
        // Only the name matters, as the source of the proposal web/page.txt. No such file is
        // created, which is why saveAsEndedWithoutAName can expect web to be empty.
        window->currentFile = "web/page.html";
    }
    // Runs after failed rows too, where the test may have returned before its own wait. Workers
    // end first, then the window they report to goes. The locked directory gets its write
    // permission back so that the scratch directory can be removed; in rows that have no such
    // directory the call just fails and is ignored.
    void cleanup() {
        IThread::waitForRunningThreads();
        window.reset();
        QFile("locked").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        scratch.reset();
    }

    // Straight to the proposal: the whole text, not only the selection, CR LF and one 0x1A.
    void saveNoPromptWritesTheProposal_data() {
        // 13 characters are exactly the first line, "Report: Sales"; 0 means no selection.
        QTest::addColumn<int>("selected");  // characters selected from the start
        QTest::addColumn<int>("useSaveDir");
        QTest::addColumn<QString>("path");

        QTest::newRow("from the current file") << 0 << 0 << "web/page.txt";
        // The table is filled before init makes the directory for the row, so the path cannot be
        // known yet. %1 keeps its place until the test runs.
        QTest::newRow("current file into the save directory") << 0 << 1 << "%1/out/page.txt";
        QTest::newRow("from the selection, in the current directory") << 13 << 0 << "Report__Sales";
        QTest::newRow("selection into the save directory") << 13 << 1 << "%1/out/Report__Sales";
    }
    void saveNoPromptWritesTheProposal() {
        QFETCH(int, selected);
        QFETCH(int, useSaveDir);
        QFETCH(QString, path);
        // Rows without %1 keep their path unchanged, and those stay relative to the current
        // directory.
        path = path.arg(scratch->path());

        UseSaveDir = useSaveDir;
        // Set in all rows, also where UseSaveDir is 0, so these rows show that the flag decides
        // and not the mere presence of a directory.
        Default = (scratch->path() + "/out/").toLocal8Bit().constData();
        window->view.selectRange(IRange(0, selected));
        BoxLog log;
        send(cmdSaveNoPrompt);
        // Has to come before the wait: the menus are off while the save is under way and on again
        // once the worker is done. The path, in contrast, is already settled when the command
        // returns.
        QVERIFY(!window->menuBar.isItemEnabled(cmdOpenFile));
        QCOMPARE(bytes(savePath), path.toLocal8Bit());
        IThread::waitForRunningThreads();

        QCOMPARE(bytesOf(path), savedText);
        QCOMPARE(log.boxes(), QStringList{});
        QVERIFY(window->menuBar.isItemEnabled(cmdOpenFile));
        QVERIFY(window->menuBar.isItemEnabled(cmdSaveAs));
    }

    // The view counts each line end of the selection as 2; 1023 gives the name (cut to 254
    // characters), 1024 leaves it to the current file.
    void selectionBoundAsTheViewCountsIt_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("path");
        // The text is 500 a, a line end and 600 b. Selecting 1023 covers 500 + 2 + 521, and the
        // first 254 characters of that are all a. One more reaches the bound, and the name comes
        // from the current file instead.
        QTest::newRow("1023 selected") << 1023 << QString(254, 'a');
        QTest::newRow("1024 selected") << 1024 << "web/page.txt";
    }
    void selectionBoundAsTheViewCountsIt() {
        QFETCH(int, selected);
        QFETCH(QString, path);
        window->view.removeAll();
        const QByteArray text = QByteArray(500, 'a') + "\n" + QByteArray(600, 'b');
        window->view.appendText(text.constData());
        window->view.selectRange(IRange(0, selected));
        // Confirms that the selection really has the length the row is about; otherwise the two
        // rows would not sit on either side of the bound.
        QCOMPARE(window->view.selectedTextLength(), static_cast<unsigned long>(selected));

        send(cmdSaveNoPrompt);
        IThread::waitForRunningThreads();
        QCOMPARE(bytes(savePath), path.toLocal8Bit());
        // The whole text is saved whatever was selected: 500 + 1 + 600 = 1101 characters, one byte
        // more for the CR and one for the 0x1A, so 1103.
        QCOMPARE(bytesOf(path).size(), text.size() + 2);  // CR LF and 0x1A
    }

    // The dialog opens where the proposal points, with its name in the file-name field.
    void saveAsShowsTheProposal_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("useSaveDir");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("field");

        // The directory is expected as a full path although currentFile is relative, because that
        // is how the dialog reports it.
        QTest::newRow("current file") << 0 << 0 << "%1/web"
                                      << "page.txt";
        QTest::newRow("save directory") << 0 << 1 << "%1/out"
                                        << "page.txt";
        QTest::newRow("selection") << 13 << 0 << "%1"
                                   << "Report__Sales";
        QTest::newRow("selection into the save directory") << 13 << 1 << "%1/out"
                                                           << "Report__Sales";
    }
    void saveAsShowsTheProposal() {
        QFETCH(int, selected);
        QFETCH(int, useSaveDir);
        QFETCH(QString, directory);
        QFETCH(QString, field);

        UseSaveDir = useSaveDir;
        Default = (scratch->path() + "/out/").toLocal8Bit().constData();
        window->view.selectRange(IRange(0, selected));
        // Arm the answer before sending: the command shows the dialog itself and does not come
        // back until it has been ended. That is also why seen can be read straight after send,
        // without a wait.
        auto shown = rejectNextFileDialog();
        send(cmdSaveAs);
        QVERIFY(shown->seen);
        QCOMPARE(shown->directory, directory.arg(scratch->path()));
        QCOMPARE(shown->fileName, field);
    }

    // Beyond the field's 259 characters the name gives up its end, the directory stays.
    void saveAsShortensALongProposal() {
        QString deep = scratch->path();
        while (deep.size() < 200) deep += "/directory";
        // The directory must exist, or the dialog could not open in it.
        QVERIFY(QDir().mkpath(deep));
        UseSaveDir = 1;
        Default = (deep + "/").toLocal8Bit().constData();
        window->view.removeAll();
        // 300 characters stay below the selection bound of 1024, so the name does come from the
        // selection, and it is longer than the room left after the directory.
        window->view.appendText(QByteArray(300, 'n').constData());
        window->view.selectRange(IRange(0, 300));

        auto shown = rejectNextFileDialog();
        send(cmdSaveAs);
        QVERIFY(shown->seen);
        QCOMPARE(shown->directory, deep);
        // The 1 is the slash between directory and name. With a directory of 204 characters, 259 -
        // 204 - 1 leaves 54 characters for the name.
        QCOMPARE(shown->fileName, QString(259 - deep.size() - 1, 'n'));
    }

    // OK writes the file the user named, not the proposal.
    void saveAsWritesTheConfirmedName_data() {
        // A bare name typed into the dialog lands in web, where the dialog opened; a full path
        // leads elsewhere.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("path");
        QTest::newRow("the proposal") << "page.txt"
                                      << "%1/web/page.txt";
        QTest::newRow("another name") << "other.txt"
                                      << "%1/web/other.txt";
        QTest::newRow("another directory") << "%1/out/chosen"
                                           << "%1/out/chosen";
    }
    void saveAsWritesTheConfirmedName() {
        QFETCH(QString, typed);
        QFETCH(QString, path);
        path = path.arg(scratch->path());

        BoxLog log;
        acceptNextFileDialog(typed.arg(scratch->path()));
        send(cmdSaveAs);
        // After the dialog savePath holds the full path, while Save - No Prompt leaves
        // web/page.txt relative for the same file.
        QCOMPARE(bytes(savePath), path.toLocal8Bit());
        IThread::waitForRunningThreads();

        QCOMPARE(bytesOf(path), savedText);
        // When another name was chosen, the proposal must not have been written as well.
        if (!path.endsWith("/web/page.txt"))
            QVERIFY(!QFile::exists("web/page.txt"));
        QCOMPARE(log.boxes(), QStringList{});
        QVERIFY(window->menuBar.isItemEnabled(cmdOpenFile));
    }

    // Cancel, Esc and closing the dialog: the menus come back, savePath and the disk stay.
    void saveAsEndedWithoutAName_data() {
        QTest::addColumn<Ending>("ending");
        QTest::newRow("Cancel") << Ending::cancel;
        QTest::newRow("Esc") << Ending::escape;
        QTest::newRow("closed") << Ending::close;
    }
    void saveAsEndedWithoutAName() {
        QFETCH(Ending, ending);
        // A recognisable old value, so that both clearing savePath and overwriting it with the
        // proposal would be noticed.
        savePath = "earlier.txt";
        BoxLog log;
        auto shown = endNextFileDialog(ending);
        send(cmdSaveAs);
        QVERIFY(shown->seen);

        // Checked without a wait, because no worker may have been started at all. Waiting first
        // would hide one that had already finished.
        QCOMPARE(IThread::runningCount(), 0ul);
        QCOMPARE(bytes(savePath), QByteArray("earlier.txt"));
        QVERIFY(window->menuBar.isItemEnabled(cmdOpenFile));
        QVERIFY(window->menuBar.isItemEnabled(cmdSaveAs));
        QVERIFY(window->menuBar.isItemEnabled(cmdSaveNoPrompt));
        QCOMPARE(QDir("web").entryList(QDir::Files), QStringList{});
        // The filter lists files only, so the directories web and out made by init do not count.
        QCOMPARE(QDir().entryList(QDir::Files), QStringList{});
        QCOMPARE(log.boxes(), QStringList{});
    }

    // Both commands meet the worker's question before an existing file is replaced.
    void overwriteQuestion_data() {
        QTest::addColumn<unsigned long>("command");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("Save - No Prompt, Yes") << cmdSaveNoPrompt << yes << savedText;
        QTest::newRow("Save - No Prompt, No") << cmdSaveNoPrompt << no << oldText;
        QTest::newRow("Save As, Yes") << cmdSaveAs << yes << savedText;
        QTest::newRow("Save As, No") << cmdSaveAs << no << oldText;
    }
    void overwriteQuestion() {
        QFETCH(unsigned long, command);
        QFETCH(int, answer);
        QFETCH(QByteArray, written);

        // Puts a file where both commands will save, which is what brings up the question.
        writeFile("web/page.txt", oldText);
        // The log is given the answer in advance. Without one the rows could not choose between
        // Yes and No.
        BoxLog log({answer});
        // Only Save As opens a file dialog; for the other command the armed answer would be left
        // over with nothing to meet.
        if (command == cmdSaveAs)
            acceptNextFileDialog("page.txt");
        send(command);
        IThread::waitForRunningThreads();

        // Exactly one box: the user is asked once, and neither answer leads to a further message.
        QCOMPARE(log.boxes(), QStringList{question});
        QCOMPARE(bytesOf("web/page.txt"), written);
        QVERIFY(window->menuBar.isItemEnabled(cmdOpenFile));
    }

    // A directory that cannot take the file: the worker's error box, then the menus.
    void unwritableDirectory_data() {
        QTest::addColumn<unsigned long>("command");
        QTest::newRow("Save - No Prompt") << cmdSaveNoPrompt;
        QTest::newRow("Save As") << cmdSaveAs;
    }
    void unwritableDirectory() {
        QFETCH(unsigned long, command);
        QVERIFY(QDir().mkpath("locked"));
        // Read and execute without write: the directory can be entered and listed, but no file can
        // be created in it. This works only because main calls obeyFileModes.
        QVERIFY(QFile("locked").setPermissions(QFile::ReadOwner | QFile::ExeOwner));
        const QString locked = scratch->path() + "/locked/";
        UseSaveDir = 1;
        Default = locked.toLocal8Bit().constData();

        // Must exist before the command is sent in order to record the worker's steps from the
        // beginning.
        WorkerJournal journal(*window);
        BoxLog log;
        if (command == cmdSaveAs)
            acceptNextFileDialog(locked + "page.txt");
        send(command);
        IThread::waitForRunningThreads();

        // The failed write does not take the name back; savePath still holds the file that could
        // not be made.
        QCOMPARE(bytes(savePath), (locked + "page.txt").toLocal8Bit());
        QCOMPARE(log.boxes(), QStringList{writeError});
        QVERIFY(!QFile::exists(locked + "page.txt"));
        // Turning the menus back on has to be the last thing recorded, so the program stays
        // blocked until the error has been dealt with.
        QVERIFY(journal.entries().last().contains("menus on"));
        QVERIFY(window->menuBar.isItemEnabled(cmdOpenFile));
    }

    // From the keys, as from the menu; the keys work while the menu items are still off.
    void savedFromTheKeys_data() {
        // The modifier is carried as an int and turned back into keyboard modifiers at the key
        // click.
        QTest::addColumn<int>("modifier");
        QTest::addColumn<QString>("path");
        QTest::newRow("Ctrl+S, Save - No Prompt") << int(Qt::ControlModifier) << "web/page.txt";
        QTest::newRow("Alt+S, Save As") << int(Qt::AltModifier) << "web/typed.txt";
    }
    void savedFromTheKeys() {
        QFETCH(int, modifier);
        QFETCH(QString, path);
        QWidget* frame = frameWidgetOf(*window);
        QVERIFY(frame);
        frame->activateWindow();
        // Key events reach shortcuts reliably only in the active window, and activation arrives
        // with a delay, so the test waits for it.
        QVERIFY(QTest::qWaitForWindowActive(frame));
        // init puts the text straight into the view and loads no file, so the items are still off
        // here. The save below therefore shows that the keys do not depend on them.
        QVERIFY(!window->menuBar.isItemEnabled(cmdSaveAs));

        // Stays null for Ctrl+S, where no dialog is expected; the check after the save is skipped
        // then.
        std::shared_ptr<AnsweredFileDialog> shown;
        if (modifier == Qt::AltModifier)
            shown = acceptNextFileDialog("typed.txt");
        // The key goes to the widget that has the focus, as real typing would. focusWidget may
        // return null, and then the frame takes it.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : frame, Qt::Key_S, Qt::KeyboardModifiers(modifier));
        IThread::waitForRunningThreads();

        if (shown)
            QVERIFY(shown->seen);
        QCOMPARE(bytesOf(path), savedText);
    }

    // The check mark of "Use idle time priority" decides, as for the other workers.
    void workerAtIdleTimeWhenItemIsChecked_data() {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("policy");
        QTest::newRow("item 1055 checked") << true << int(SCHED_IDLE);
        QTest::newRow("item 1055 not checked") << false << int(SCHED_OTHER);
    }
    void workerAtIdleTimeWhenItemIsChecked() {
        QFETCH(bool, checked);
        QFETCH(int, policy);
        // The existing file makes the worker stop at its question. While that box is open the
        // thread is certain to be alive, so its policy can be read.
        writeFile("web/page.txt", oldText);
        window->menuBar.checkItem(cmdIdlePriority, checked);
        // Matches neither expected policy, so the row fails if the box never appears or if there
        // is not exactly one worker thread.
        int seen = -1;
        // The handler writes to a local variable through a reference. That holds because the wait
        // below ends before the variable goes away.
        auto box = answerNextMessageBox(no, [&seen] {
            const QStringList threads = WorkerJournal::workerThreads();
            if (threads.size() == 1)
                seen = sched_getscheduler(threads.first().toInt());
        });
        send(cmdSaveNoPrompt);
        IThread::waitForRunningThreads();
        QVERIFY(box->seen);
        QCOMPARE(seen, policy);
    }

  private:
    // Calls the window's command handler directly, without the menu or the event queue, so it
    // works while the menu item is disabled and returns when the handler does.
    void send(unsigned long id) {
        ICommandEvent event(window.get(), id);
        window->command(event);
    }

    // Declared before the window, so that the window is destroyed first if both are still alive at
    // the end, the same order as in cleanup.
    std::unique_ptr<QTemporaryDir> scratch;
    std::unique_ptr<MainWindow> window;
};

int main(int argc, char* argv[]) {
    // Before any thread starts, so that a read-only directory stays so for root too.
    obeyFileModes();
    QApplication application(argc, argv);
    SaveCommandsTest test;
    // The result is the number of failed tests, so the process ends with 0 only if all of them
    // passed.
    return QTest::qExec(&test, argc, argv);
}

#include "save_commands_test.moc"
