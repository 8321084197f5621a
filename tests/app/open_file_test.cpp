/*
 * Runs the Open File command with its modal dialog answered by a helper, which has to be armed
 * before the command is sent because send() does not return while the dialog is open. OK starts
 * the conversion on another thread, so its results are read after
 * IThread::waitForRunningThreads(). Relative file names depend on the current directory, which
 * initTestCase() moves into a temporary folder for the whole run.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/globals.h"
#include "app/main_window.h"
#include "app/open_dialog_name.h"
#include "app/program_entry.h"
#include "platform/thread/ithread.h"
#include "resources/resource_ids.h"
#include "tests/support/modal_answer.h"

// Open File: where its dialog starts, and what OK and Cancel lead to.

namespace {

const QByteArray programTitle = " Delacer version 1.20 - HTML Code Untagger";

// Relative names land in the test folder once setCurrent() has run. The QFile destructor closes
// the file, so the bytes are written out before a conversion reads them.
void writeFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

}  // namespace

class OpenFileTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        useProgramResources();
        QVERIFY(folder.isValid());
        QVERIFY(QDir::setCurrent(folder.path()));
        QDir().mkpath("docs");
        QDir().mkpath("web");
        writeFile("docs/page.htm", "<H1>Page</H1>");
    }
    void init() {
        // These globals outlive a window, so a name left by one row would change where the next
        // dialog starts.
        sourceFileName = LoadDefault = IString();
        UseLoadDir = 0;
        conversionBusy = 0;
        window = std::make_unique<MainWindow>(mainWindowResource);
    }
    void cleanup() {
        // Threads come first: a conversion still at work changes the window's view and menus,
        // which must exist until it ends.
        IThread::waitForRunningThreads();
        window.reset();
    }

    // '/' separates directories here; a backslash is part of a name.
    void initialNameOfTheDialog_data() {
        QTest::addColumn<QString>("currentFile");  // %1 is the test folder
        QTest::addColumn<int>("useLoadDir");
        QTest::addColumn<QString>("loadDefault");
        QTest::addColumn<QString>("initialName");
        QTest::addColumn<QString>("shownDirectory");

        QTest::newRow("current file's directory") << "%1/docs/page.htm" << 0 << ""
                                                  << "%1/docs/*.htm*"
                                                  << "%1/docs";
        QTest::newRow("current file wins over the load directory")
            << "%1/docs/page.htm" << 1 << "%1/web/"
            << "%1/docs/*.htm*"
            << "%1/docs";
        // A current file without '/' still rules out the load directory: the pattern replaces the
        // whole name, nothing stays in front of it, and the dialog opens in the current directory,
        // the test folder.
        QTest::newRow("current file without a directory, load directory on")
            << "page.htm" << 1 << "%1/web/"
            << "*.htm*"
            << "%1";
        QTest::newRow("backslashes are no separators") << "C:\\DOCS\\PAGE.HTM" << 1 << "%1/web/"
                                                       << "*.htm*"
                                                       << "%1";
        // The load directory counts when there is no current file. The pattern follows it
        // directly, the '/' between them being the one that ends the setting.
        QTest::newRow("load directory") << "" << 1 << "%1/web/"
                                        << "%1/web/*.htm*"
                                        << "%1/web";
        QTest::newRow("load directory empty") << "" << 1 << ""
                                              << "*.htm*"
                                              << "%1";
        QTest::newRow("load directory off") << "" << 0 << "%1/web/"
                                            << "*.htm*"
                                            << "%1";
    }
    void initialNameOfTheDialog() {
        QFETCH(QString, currentFile);
        QFETCH(int, useLoadDir);
        QFETCH(QString, loadDefault);
        QFETCH(QString, initialName);
        QFETCH(QString, shownDirectory);

        window->currentFile = inFolder(currentFile).constData();
        UseLoadDir = useLoadDir;
        LoadDefault = inFolder(loadDefault).constData();
        QCOMPARE(
            QByteArray(openDialogInitialName(window->currentFile, UseLoadDir, LoadDefault).c_str()),
            inFolder(initialName));

        auto shown = rejectNextFileDialog();
        send(cmdOpenFile);
        QVERIFY(shown->seen);
        QCOMPARE(shown->directory.toLocal8Bit(), inFolder(shownDirectory));
        QCOMPARE(shown->nameFilters, QStringList{"*.htm*"});
    }

    void okConvertsTheChosenFile() {
        auto shown = acceptNextFileDialog("page.htm");
        // No old.htm exists; just its directory counts, so the answer page.htm ends up as
        // docs/page.htm.
        window->currentFile = "docs/old.htm";
        send(cmdOpenFile);
        QVERIFY(shown->seen);
        const QByteArray chosen = folder.filePath("docs/page.htm").toLocal8Bit();
        QCOMPARE(QByteArray(window->currentFile.c_str()), chosen);
        QCOMPARE(QByteArray(sourceFileName.c_str()), chosen);
        QCOMPARE(QByteArray(window->titleText().c_str()), chosen + " - " + programTitle);
        // Still off at this point: no events are processed between send() and this line, so a
        // worker's call to enable the menus cannot have been carried out yet.
        QVERIFY(!window->menuBar.isItemEnabled(cmdOpenFile));
        IThread::waitForRunningThreads();
        QCOMPARE(QByteArray(window->view.text().c_str()), QByteArray("Page\r\n\r\n\r\n"));
        QVERIFY(window->menuBar.isItemEnabled(cmdOpenFile));
    }

    void cancelChangesNothing() {
        window->currentFile = "docs/page.htm";
        sourceFileName = "docs/page.htm";
        const IString titleBefore = window->titleText();
        auto shown = rejectNextFileDialog();
        send(cmdOpenFile);
        QVERIFY(shown->seen);
        QCOMPARE(QByteArray(window->currentFile.c_str()), QByteArray("docs/page.htm"));
        QCOMPARE(QByteArray(sourceFileName.c_str()), QByteArray("docs/page.htm"));
        QCOMPARE(QByteArray(window->titleText().c_str()), QByteArray(titleBefore.c_str()));
        QCOMPARE(IThread::runningCount(), 0ul);
        QVERIFY(window->menuBar.isItemEnabled(cmdOpenFile));
    }

    void reloadWithAnEmptySourceShowsOnlyTheProgramTitle() {
        // Reload is disabled in a new window's menu, but send() reaches the handler directly.
        // init() has emptied sourceFileName, so no conversion starts and no file name stands
        // before the title.
        send(cmdReload);
        QCOMPARE(IThread::runningCount(), 0ul);
        QCOMPARE(QByteArray(window->titleText().c_str()), programTitle);
        QVERIFY(window->menuBar.isItemEnabled(cmdOpenFile));
    }

  private:
    QByteArray inFolder(const QString& text) const {
        // arg() is called only on text with a %1, as Qt warns about a missing place marker;
        // "page.htm" passes through unchanged.
        return (text.contains("%1") ? text.arg(folder.path()) : text).toLocal8Bit();
    }
    void send(unsigned long id) {
        ICommandEvent event(window.get(), id);
        window->command(event);
    }

    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;
};

QTEST_MAIN(OpenFileTest)
#include "open_file_test.moc"
