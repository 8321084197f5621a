/*
 * Each row lays out files and links in a directory of its own, lets the program write to one name
 * there, and compares the boxes, the bytes, the links and the directory listing with what the row
 * expects. `build` makes the layout and returns a `Scene`, the test function hands the scene's
 * name to the program through its global variables, and `expectWritten` looks at the disk once the
 * workers have ended. The current directory and those globals belong to the whole process, so
 * `init` sets both anew for each row. The read-only rows work only because `main` gives up the
 * right to override file modes before Qt starts.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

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

// Saving and the command-line output file write the file that a name stands for: through
// symbolic links, into every hard link, and in place inside a read-only directory; a
// read-only file is refused, with the save worker's box and without a word for the output
// file.

namespace {

const QString title = " Delacer version 1.20 - HTML Code Untagger";
const QString question = title + " |  File exists - overwrite ? | question | 6,7";
const QString writeError = title + " |  File creation or File write error. | information | 1";
const QByteArray old = "old contents";

// The mode is set last, through the handle that is already open: a file that ends up read-only can
// still be filled this way.
void writeFile(const QString& name, const QByteArray& bytes, QFile::Permissions mode) {
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.setPermissions(mode);
}

// A file that cannot be opened reads as "(missing)", so a row can expect absence with the same
// comparison that it uses for contents.
QByteArray bytesOf(const QString& name) {
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

const QFile::Permissions writable = QFile::ReadOwner | QFile::WriteOwner;

// The files of one row, in a directory of their own: "real/" holds the files, and the
// name handed to the program is `name`.
enum class Layout {
    link,
    // The link's target does not exist yet, so the write must create it and has nothing to ask
    // about.
    danglingLink,
    hardLink,
    // The directory takes no new entries, so a writer that made a temporary file beside the target
    // and renamed it would fail here; writing in place works.
    readOnlyDirectory,
    linkToReadOnlyFile,
    newInReadOnlyDirectory
};

struct Scene {
    QString name;    // the name the program writes
    QString target;  // the file that must hold the bytes
    bool isLink;     // `name` is a symbolic link and must stay one
    QString other;   // a second name that must show the same bytes, or empty
};

// All paths are relative, so the row's own directory must be the current one. The links hold the
// text "real/target.txt" and resolve from where they stand, next to "real".
Scene build(Layout layout) {
    QDir().mkdir("real");
    switch (layout) {
        case Layout::link:
            writeFile("real/target.txt", old, writable);
            QFile::link("real/target.txt", "out.txt");
            return {"out.txt", "real/target.txt", true, ""};
        case Layout::danglingLink:
            QFile::link("real/target.txt", "out.txt");
            return {"out.txt", "real/target.txt", true, ""};
        case Layout::hardLink:
            writeFile("real/target.txt", old, writable);
            ::link("real/target.txt", "out.txt");
            // A writer that replaced out.txt by a new file would leave real/target.txt with the
            // old bytes, so both names are read back.
            return {"out.txt", "real/target.txt", false, "out.txt"};
        case Layout::readOnlyDirectory:
            // The file must exist before the directory loses its write permission, as nothing can
            // be created in it afterwards.
            writeFile("real/target.txt", old, writable);
            ::chmod("real", 0555);
            return {"real/target.txt", "real/target.txt", false, ""};
        case Layout::linkToReadOnlyFile:
            writeFile("real/target.txt", old, QFile::ReadOwner);
            QFile::link("real/target.txt", "out.txt");
            return {"out.txt", "real/target.txt", true, ""};
        case Layout::newInReadOnlyDirectory:
            ::chmod("real", 0555);
            return {"real/target.txt", "real/target.txt", false, ""};
    }
    return {};
}

const QByteArray page = "<P>Fish &amp; chips</P>\n";
const QByteArray pageText = "Fish & chips\r\n\r\n\r\n";
// The file on disk ends with one byte 0x1A more than the view's text. The constants build on each
// other, so their order here matters.
const QByteArray pageFile = pageText + '\x1a';

}  // namespace

// Lets a `Layout` travel through a data column and QFETCH; the macro must stand outside any
// namespace.
Q_DECLARE_METATYPE(Layout)

class LinkedFilesTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        useProgramResources();
        QVERIFY(top.isValid());
    }
    // The row "hard link" of `save` runs in "save/hard link" below `top`, so neither files nor a
    // read-only "real" of one row can reach another. The globals are emptied because the two tests
    // set different ones.
    void init() {
        const QString here = QString(QTest::currentTestFunction()) + '/' + QTest::currentDataTag();
        QVERIFY(QDir(top.path()).mkpath(here));
        QVERIFY(QDir::setCurrent(top.filePath(here)));
        sourceFileName = outputFileName = savePath = IString();
        commandLineFile = 0;
    }
    // Runs after a failed check too. The workers use the window, so they must have ended before it
    // is destroyed; "real" becomes writable again so that the temporary directory can be removed
    // with its contents.
    void cleanup() {
        IThread::waitForRunningThreads();
        window.reset();
        ::chmod("real", 0755);
    }

    void save_data() {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QByteArray>("written");
        // The view receives "\n" between the lines and the file holds CR LF. The last line gets no
        // line end, just the 0x1A.
        const QByteArray saved = "line one\r\nline two\x1a";

        // The overwrite question is expected where the name leads to an existing writable file,
        // also when it does so through a link.
        QTest::newRow("link") << Layout::link << QStringList{question} << saved;
        QTest::newRow("link to no file") << Layout::danglingLink << QStringList{} << saved;
        QTest::newRow("hard link") << Layout::hardLink << QStringList{question} << saved;
        QTest::newRow("read-only directory")
            << Layout::readOnlyDirectory << QStringList{question} << saved;
        // The error is the one box expected: an unwritable target is refused without asking about
        // overwriting first.
        QTest::newRow("link to a read-only file")
            << Layout::linkToReadOnlyFile << QStringList{writeError} << old;
        QTest::newRow("new file in a read-only directory")
            << Layout::newInReadOnlyDirectory << QStringList{writeError} << QByteArray("(missing)");
    }
    void save() {
        QFETCH(Layout, layout);
        QFETCH(QStringList, boxes);
        QFETCH(QByteArray, written);
        const Scene scene = build(layout);
        window = std::make_unique<MainWindow>(mainWindowResource);
        window->view.appendText("line one\nline two");
        BoxLog log({6});
        savePath = scene.name.toLatin1().constData();
        setMenusEnabled(*window, 0);
        startWorker(*window, new SaveThreadFn(window.get(), workerEndEvent));
        // The save runs on another thread; reading the boxes or the file before it ends would
        // compare a half-done result.
        IThread::waitForRunningThreads();

        QCOMPARE(log.boxes(), boxes);
        expectWritten(scene, written);
    }

    // The output file is written after every conversion, and a refusal stays silent.
    void outputFile_data() {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("link") << Layout::link << pageFile;
        QTest::newRow("hard link") << Layout::hardLink << pageFile;
        QTest::newRow("read-only directory") << Layout::readOnlyDirectory << pageFile;
        QTest::newRow("link to a read-only file") << Layout::linkToReadOnlyFile << old;
    }
    void outputFile() {
        QFETCH(Layout, layout);
        QFETCH(QByteArray, written);
        const Scene scene = build(layout);
        writeFile("page.htm", page, writable);
        // The names and `commandLineFile` must be set before the window is built, as building it
        // is what starts the conversion.
        sourceFileName = "page.htm";
        outputFileName = scene.name.toLatin1().constData();
        commandLineFile = 1;
        BoxLog log;
        window = std::make_unique<MainWindow>(mainWindowResource);
        IThread::waitForRunningThreads();

        // The list must be empty in the row with the read-only target as well, where the old bytes
        // are the one sign of the refusal.
        QCOMPARE(log.boxes(), QStringList{});
        QCOMPARE(QByteArray(window->view.text().c_str()), pageText);
        expectWritten(scene, written);
    }

  private:
    static void expectWritten(const Scene& scene, const QByteArray& written) {
        QCOMPARE(bytesOf(scene.target), written);
        QCOMPARE(QFileInfo(scene.name).isSymLink(), scene.isLink);
        if (!scene.other.isEmpty())
            QCOMPARE(bytesOf(scene.other), written);
        // The listing includes hidden entries, so a temporary or backup file left beside the
        // target fails the row. A row that expects "(missing)" wants the directory empty.
        QCOMPARE(QDir("real").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 written == "(missing)" ? QStringList{} : QStringList{"target.txt"});
    }

    QTemporaryDir top;
    std::unique_ptr<MainWindow> window;
};

// Written out instead of QTEST_MAIN, which creates the application itself and leaves no place for
// a call ahead of it.
int main(int argc, char* argv[]) {
    // Before any thread starts, so that file modes bind root too.
    obeyFileModes();
    QApplication application(argc, argv);
    LinkedFilesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "linked_files_test.moc"
