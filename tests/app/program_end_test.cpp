#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "app/globals.h"
#include "app/main_window.h"
#include "app/program_entry.h"
#include "platform/ui/iapplication.h"
#include "resources/resource_ids.h"
#include "tests/app/frame_widget.h"
#include "tests/support/modal_answer.h"

// The ways the program ends: Exit, the fatal check of the command handler after a failed
// conversion, and the "Exception Caught" box of the entry function. Each ends the process,
// so each runs in a child: this test binary started again with "--child SCENARIO ...", in
// a temporary current directory. The child prints every box it answers and the parent
// reads the child's output and exit status.

namespace {

// Tells the parent that the static objects were destroyed, as at every end of the process.
struct Termination {
    ~Termination() {
        std::printf("static objects destroyed\n");
        std::fflush(stdout);
    }
} termination;

QByteArray iconName(QMessageBox::Icon icon) {
    switch (icon) {
        case QMessageBox::NoIcon:
            return "no icon";
        case QMessageBox::Information:
            return "information";
        case QMessageBox::Warning:
            return "warning";
        case QMessageBox::Critical:
            return "critical";
        case QMessageBox::Question:
            return "question";
    }
    return "?";
}

// Prints the next message box and presses its first button. Printed at once: the process
// may end right after the answer.
void answerBox() {
    answerNextModal([](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box) {
            std::printf("not a message box\n");
            widget->close();
            return;
        }
        const QList<QAbstractButton*> buttons = box->buttons();
        std::printf("box \"%s\" \"%s\" %s, %d button(s), %s\n",
                    box->windowTitle().toLatin1().constData(), box->text().toLatin1().constData(),
                    iconName(box->icon()).constData(), int(buttons.size()),
                    box->parentWidget() ? "owned by a window" : "owned by the desktop");
        std::fflush(stdout);
        buttons.first()->click();
    });
}

// Once the message loop runs: what main made of its arguments, then the end through exit.
void reportArgumentsThenExit() {
    QTimer::singleShot(0, [] {
        std::printf("commandLineFile %d, source \"%s\", output \"%s\"\n", commandLineFile,
                    sourceFileName.c_str(), outputFileName.c_str());
        std::fflush(stdout);
        IApplication::currentApplication().exit();
    });
}

// `arguments` are the child's arguments after the scenario's name.
int runChild(const QByteArray& scenario, int count, char* arguments[]) {
    answerBox();
    if (scenario == "main" || scenario == "main-without-resources") {
        if (scenario == "main") {
            useProgramResources();
            reportArgumentsThenExit();
        }
        const int result = runProgram(count, arguments);
        std::printf("returned %d\n", result);
        return result;
    }
    useProgramResources();
    MainWindow window(mainWindowResource);
    conversionBusy = scenario == "idle" ? 0 : 1;
    if (scenario == "busy-key") {
        // The way a user gets there: a key of the accelerator table, through the layer.
        QWidget* frame = frameWidgetOf(window);
        const bool f3 = std::strcmp(arguments[0], "F3") == 0;
        QTest::keyClick(frame, f3 ? Qt::Key_F3 : Qt::Key_P,
                        f3 ? Qt::NoModifier : Qt::ControlModifier);
    } else {
        ICommandEvent event(&window, std::strtoul(arguments[0], nullptr, 10));
        window.command(event);
    }
    std::printf("returned\n");
    return 3;
}

// What the child prints for the box of the fatal check.
const QByteArray abortBox =
    "box \"Exception Caught\" \"Uknown error - will abort\" no icon, 1 button(s), owned by the "
    "desktop\n";

struct Child {
    int exitCode = -1;
    QByteArray output;
};

}  // namespace

class ProgramEndTest : public QObject {
    Q_OBJECT

  private slots:
    void init();

    void exitRemovesTmp2AndEnds_data();
    void exitRemovesTmp2AndEnds();
    void everyOtherCommandAfterAFailedConversionAborts_data();
    void everyOtherCommandAfterAFailedConversionAborts();
    void keysAfterAFailedConversion_data();
    void keysAfterAFailedConversion();
    void mainReportsAnExceptionFromTheMainWindow();
    void mainTakesTheFileNamesFromTheArguments_data();
    void mainTakesTheFileNamesFromTheArguments();

  private:
    Child run(const QByteArray& scenario, const QStringList& arguments);
    QString tmp2() const { return directory->filePath("__tmp2__"); }

    std::unique_ptr<QTemporaryDir> directory;
};

void ProgramEndTest::init() {
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY(directory->isValid());
}

Child ProgramEndTest::run(const QByteArray& scenario, const QStringList& arguments) {
    QProcess process;
    process.setWorkingDirectory(directory->path());
    if (scenario != "main-without-resources") {
        // These end through exit, which destroys no window: what Qt's font cache holds then
        // is not a leak of the program, but LeakSanitizer would fail the exit status.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString options = environment.value("ASAN_OPTIONS");
        environment.insert("ASAN_OPTIONS",
                           (options.isEmpty() ? "" : options + ":") + "detect_leaks=0");
        process.setProcessEnvironment(environment);
    }
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(),
                  QStringList{"--child", QString::fromLatin1(scenario)} + arguments);
    Child child;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return child;
    child.exitCode = process.exitCode();
    child.output = process.readAllStandardOutput();
    return child;
}

// Exit works whatever the state of the conversion, and a missing __tmp2__ is no error.
void ProgramEndTest::exitRemovesTmp2AndEnds_data() {
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<bool>("tmp2Exists");
    QTest::newRow("idle") << QByteArray("idle") << true;
    QTest::newRow("after a failed conversion") << QByteArray("busy") << true;
    QTest::newRow("no __tmp2__") << QByteArray("idle") << false;
}

void ProgramEndTest::exitRemovesTmp2AndEnds() {
    QFETCH(QByteArray, state);
    QFETCH(bool, tmp2Exists);
    if (tmp2Exists) {
        QFile file(tmp2());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("last conversion\r\n");
    }

    const Child child = run(state, {QString::number(cmdExit)});
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(child.output, QByteArray("static objects destroyed\n"));
    QVERIFY(!QFile::exists(tmp2()));
}

// With conversionBusy set the command is not carried out: a box owned by the desktop, OK
// only and no icon, then the end with status 0. __tmp2__ stays.
void ProgramEndTest::everyOtherCommandAfterAFailedConversionAborts_data() {
    QTest::addColumn<unsigned long>("id");
    QTest::newRow("option item") << 1023ul;
    QTest::newRow("conversion note, Ctrl+P") << 1065ul;
    QTest::newRow("Exit to Word Processor") << 1050ul;
    QTest::newRow("command without action") << 1015ul;
}

void ProgramEndTest::everyOtherCommandAfterAFailedConversionAborts() {
    QFETCH(unsigned long, id);
    QFile file(tmp2());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    const Child child = run("busy", {QString::number(id)});
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(child.output, abortBox + "static objects destroyed\n");
    QVERIFY(QFile::exists(tmp2()));
}

// The same through the keys: F3 is Exit; Ctrl+P, the conversion note, meets the fatal check.
void ProgramEndTest::keysAfterAFailedConversion_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("tmp2Stays");
    QTest::newRow("F3") << "F3" << QByteArray("static objects destroyed\n") << false;
    QTest::newRow("Ctrl+P") << "Ctrl+P" << QByteArray(abortBox + "static objects destroyed\n")
                            << true;
}

void ProgramEndTest::keysAfterAFailedConversion() {
    QFETCH(QString, key);
    QFETCH(QByteArray, output);
    QFETCH(bool, tmp2Stays);
    QFile file(tmp2());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    const Child child = run("busy-key", {key});
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(child.output, output);
    QCOMPARE(QFile::exists(tmp2()), tmp2Stays);
}

// Without its resources the main window cannot be built: main shows what failed and
// returns 0.
void ProgramEndTest::mainReportsAnExceptionFromTheMainWindow() {
    const Child child = run("main-without-resources", {"delacer"});
    QCOMPARE(child.exitCode, 0);
    const QList<QByteArray> lines = child.output.split('\n');
    QCOMPARE(lines.size(), 4);  // the box, the result, the static objects, ""
    QVERIFY2(lines[0].startsWith("box \"Exception Caught\" \""), lines[0]);
    QVERIFY2(lines[0].contains("not found"), lines[0]);
    QVERIFY2(lines[0].endsWith("no icon, 1 button(s), owned by the desktop"), lines[0]);
    QCOMPARE(lines[1], QByteArray("returned 0"));
    QCOMPARE(lines[2], QByteArray("static objects destroyed"));
}

// Argument 1 is the source, argument 2 the output file; more change nothing. An empty
// first argument still counts as a file named on the command line.
void ProgramEndTest::mainTakesTheFileNamesFromTheArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("seen");

    QTest::newRow("none") << QStringList{}
                          << QByteArray("commandLineFile 0, source \"\", output \"\"");
    QTest::newRow("source") << QStringList{"page.htm"}
                            << QByteArray("commandLineFile 1, source \"page.htm\", output \"\"");
    QTest::newRow("source and output")
        << QStringList{"page.htm", "page.txt"}
        << QByteArray("commandLineFile 1, source \"page.htm\", output \"page.txt\"");
    QTest::newRow("more than two")
        << QStringList{"page.htm", "page.txt", "extra", "more"}
        << QByteArray("commandLineFile 1, source \"page.htm\", output \"page.txt\"");
    QTest::newRow("empty source") << QStringList{""}
                                  << QByteArray("commandLineFile 1, source \"\", output \"\"");
}

void ProgramEndTest::mainTakesTheFileNamesFromTheArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, seen);

    const Child child = run("main", QStringList{"delacer"} + arguments);
    QCOMPARE(child.exitCode, 0);
    QCOMPARE(child.output, seen + "\nstatic objects destroyed\n");
}

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argv[2], argc - 3, argv + 3);
    ProgramEndTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "program_end_test.moc"
