#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/globals.h"
#include "app/main_window.h"
#include "app/program_entry.h"
#include "resources/resource_ids.h"
#include "tests/app/frame_widget.h"
#include "tests/support/modal_answer.h"

// Exit to Word Processor (Alt+W), which ends the process: each case runs in a child, this
// binary started again with "--child SCENARIO TOCLIPBOARD SAVETEMP" in a temporary current
// directory. The child prints what the clipboard holds when the process ends and every box
// it answers; the user's script dlc_cmd.cmd, written by the test, reports what it found.

namespace {

// What the text view holds after the user's edit; "__tmp2__" holds the text as converted.
const QByteArray convertedText = "converted line\r\n";
const QByteArray editedText = "edited converted line\n";

void report(const QByteArray& line) {
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}

// At the process's end, before Qt's own static objects go: it was registered after the
// clipboard was first used.
void reportClipboard() {
    report("clipboard \"" + QApplication::clipboard()->text().toUtf8().replace('\n', "\\n") + "\"");
}

QPlainTextEdit* viewWidgetOf(MainWindow& window) {
    return frameWidgetOf(window)->findChild<QPlainTextEdit*>();
}

void writeFile(const char* name, const QByteArray& bytes) {
    QFile file(name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

int runChild(const QByteArray& scenario, bool toClipboard, bool saveTemp) {
    useProgramResources();
    MainWindow window(mainWindowResource);
    ToClipboard = toClipboard ? 1 : 0;
    SaveTemp = saveTemp ? 1 : 0;
    writeFile("__tmp2__", convertedText);
    QPlainTextEdit* view = viewWidgetOf(window);
    if (scenario == "edited") {
        window.view.appendText(convertedText.constData());
        view->moveCursor(QTextCursor::Start);
        QTest::keyClicks(view, "edited ");
    } else if (scenario == "raw-load-running") {
        writeFile("page.htm", "<P>raw</P>\n");
        window.currentFile = "page.htm";
        window.reloadRaw();
    }
    QApplication::clipboard()->setText("before");
    std::atexit(reportClipboard);
    QWidget* frame = frameWidgetOf(window);
    const auto box = answerNextMessageBox(1, [frame] {
        report(QByteArray("frame ") + (frame->isVisible() ? "shown" : "hidden") +
               " while the box is open");
    });
    QTest::keyClick(view, Qt::Key_W, Qt::AltModifier);
    if (box->seen)
        report("box " + box->title.toUtf8() + " | " + box->text.toUtf8());
    report(QByteArray("returned, frame ") + (frame->isVisible() ? "shown" : "hidden"));
    std::_Exit(3);  // without the clipboard's report
}

// The user's script: notes at once whether "__tmp2__" was there when it started, then
// waits until the test creates "go" (at most half a minute) and writes what it sees.
const QByteArray script =
    "[ -e __tmp2__ ] && tmp2=present || tmp2=absent\n"
    "echo started > started\n"
    "i=0\n"
    "while [ ! -e go ] && [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done\n"
    "{\n"
    "  pwd\n"
    "  echo \"mark=$DELACER_TEST_MARK\"\n"
    "  echo \"__tmp2__ $tmp2 at start\"\n"
    "  if (: </dev/tty) 2>/dev/null; then echo tty; else echo 'no tty'; fi\n"
    "} > seen.tmp\n"
    "mv seen.tmp seen\n";

struct Child {
    int exitCode = -1;
    QList<QByteArray> lines;
};

}  // namespace

class WordProcessorHandOverTest : public QObject {
    Q_OBJECT

  private slots:
    void init();

    void handsTheTextOverAndEnds_data();
    void handsTheTextOverAndEnds();
    void endsSilentlyWhenTheScriptCannotRun_data();
    void endsSilentlyWhenTheScriptCannotRun();
    void anEmptyViewStopsTheHandOverAndTheWindowComesBack();
    void aRunningRawLoadFinishesFirst();

  private:
    Child run(const QByteArray& scenario, bool toClipboard, bool saveTemp,
              const QString& comspec = QString());
    QString path(const char* name) const { return directory->filePath(name); }
    bool writeScript() const;
    bool waitForFile(const char* name) const;
    QByteArray contentsOf(const char* name) const;

    std::unique_ptr<QTemporaryDir> directory;
};

void WordProcessorHandOverTest::init() {
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY(directory->isValid());
}

Child WordProcessorHandOverTest::run(const QByteArray& scenario, bool toClipboard, bool saveTemp,
                                     const QString& comspec) {
    QProcess process;
    process.setWorkingDirectory(directory->path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child ends through exit, which destroys no window: what Qt's caches hold then is
    // not a leak of the program, but LeakSanitizer would fail the exit status.
    const QString options = environment.value("ASAN_OPTIONS");
    environment.insert("ASAN_OPTIONS", (options.isEmpty() ? "" : options + ":") + "detect_leaks=0");
    environment.insert("DELACER_TEST_MARK", "handed over");
    environment.remove("COMSPEC");
    if (!comspec.isEmpty())
        environment.insert("COMSPEC", comspec);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(
        QCoreApplication::applicationFilePath(),
        {"--child", QString::fromLatin1(scenario), toClipboard ? "1" : "0", saveTemp ? "1" : "0"});
    Child child;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return child;
    child.exitCode = process.exitCode();
    for (const QByteArray& line : process.readAllStandardOutput().split('\n'))
        if (!line.isEmpty() && !line.startsWith("QStandardPaths"))
            child.lines << line;
    return child;
}

bool WordProcessorHandOverTest::writeScript() const {
    QFile file(path("dlc_cmd.cmd"));
    return file.open(QIODevice::WriteOnly) && file.write(script) == script.size();
}

// The script runs on its own after the program has ended: wait (boundedly) for its file.
bool WordProcessorHandOverTest::waitForFile(const char* name) const {
    for (int i = 0; i < 3000 && !QFile::exists(path(name)); ++i) QTest::qSleep(10);
    return QFile::exists(path(name));
}

QByteArray WordProcessorHandOverTest::contentsOf(const char* name) const {
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The clipboard gets the view's text with the user's edit, or keeps what it held; the script
// finds "__tmp2__" only when the option keeps it, since it goes before the script starts.
void WordProcessorHandOverTest::handsTheTextOverAndEnds_data() {
    QTest::addColumn<bool>("toClipboard");
    QTest::addColumn<bool>("saveTemp");
    QTest::addColumn<QByteArray>("clipboard");

    const QByteArray before = "clipboard \"before\"";
    const QByteArray viewText = "clipboard \"" + QByteArray(editedText).replace('\n', "\\n") + "\"";
    QTest::newRow("neither") << false << false << before;
    QTest::newRow("__tmp2__ only") << false << true << before;
    QTest::newRow("clipboard only") << true << false << viewText;
    QTest::newRow("both") << true << true << viewText;
}

void WordProcessorHandOverTest::handsTheTextOverAndEnds() {
    QFETCH(bool, toClipboard);
    QFETCH(bool, saveTemp);
    QFETCH(QByteArray, clipboard);
    QVERIFY(writeScript());

    const Child child = run("edited", toClipboard, saveTemp);
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(child.lines, QList<QByteArray>{clipboard});
    QCOMPARE(QFile::exists(path("__tmp2__")), saveTemp);
    if (saveTemp)
        QCOMPARE(contentsOf("__tmp2__"), convertedText);

    // The program has ended while its script still waits.
    QVERIFY(waitForFile("started"));
    QVERIFY(!QFile::exists(path("seen")));
    QFile go(path("go"));
    QVERIFY(go.open(QIODevice::WriteOnly));
    go.close();
    QVERIFY(waitForFile("seen"));
    const QList<QByteArray> seen = contentsOf("seen").split('\n');
    QCOMPARE(seen.size(), 5);
    QCOMPARE(seen[0], QFileInfo(directory->path()).canonicalFilePath().toLocal8Bit());
    QCOMPARE(seen[1], QByteArray("mark=handed over"));
    QCOMPARE(seen[2], QByteArray("__tmp2__ ") + (saveTemp ? "present" : "absent") + " at start");
    QCOMPARE(seen[3], QByteArray("no tty"));
}

// No script, or no interpreter: no box, the end all the same.
void WordProcessorHandOverTest::endsSilentlyWhenTheScriptCannotRun_data() {
    QTest::addColumn<bool>("scriptThere");
    QTest::addColumn<QString>("comspec");
    QTest::newRow("no dlc_cmd.cmd") << false << QString();
    QTest::newRow("no interpreter") << true << QString("/nonexistent/cmd.exe");
}

void WordProcessorHandOverTest::endsSilentlyWhenTheScriptCannotRun() {
    QFETCH(bool, scriptThere);
    QFETCH(QString, comspec);
    if (scriptThere)
        QVERIFY(writeScript());

    const Child child = run("edited", true, false, comspec);
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(child.lines.size(), 1);
    QVERIFY2(child.lines[0].startsWith("clipboard \"edited"), child.lines[0]);
    QVERIFY(!QFile::exists(path("__tmp2__")));
    QVERIFY(!QFile::exists(path("started")));
}

// Nothing to copy: the reporter's box over the window, which is shown again; "__tmp2__"
// stays, no script runs and the program goes on.
void WordProcessorHandOverTest::anEmptyViewStopsTheHandOverAndTheWindowComesBack() {
    QVERIFY(writeScript());

    const Child child = run("empty", true, false);
    QCOMPARE(child.exitCode, 3);
    QCOMPARE(child.lines.size(), 3);
    QCOMPARE(child.lines[0], QByteArray("frame shown while the box is open"));
    QVERIFY2(child.lines[1].startsWith("box Delacer : IInvalidRequest:"), child.lines[1]);
    QVERIFY2(child.lines[1].endsWith(" | No text is selected"), child.lines[1]);
    QCOMPARE(child.lines[2], QByteArray("returned, frame shown"));
    QCOMPARE(contentsOf("__tmp2__"), convertedText);
    QVERIFY(!QFile::exists(path("started")));
}

// The hand-over waits for the worker, so the clipboard gets the whole loaded text.
void WordProcessorHandOverTest::aRunningRawLoadFinishesFirst() {
    const Child child = run("raw-load-running", true, false);
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(child.lines, QList<QByteArray>{"clipboard \"<P>raw</P>\""});
}

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc >= 5 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argv[2], std::strcmp(argv[3], "1") == 0, std::strcmp(argv[4], "1") == 0);
    WordProcessorHandOverTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "word_processor_hand_over_test.moc"
