#include "app/exception_reporter.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "app/program_entry.h"
#include "platform/base/iexception.h"
#include "platform/ui/icommand_handler.h"
#include "platform/ui/imessage_box.h"
#include "resources/resource_ids.h"
#include "tests/app/frame_widget.h"
#include "tests/support/modal_answer.h"

// What the window exception reporter shows for an exception: the first text added to it,
// a fixed text for none and for the clipboard's error, and a title naming class and id;
// and the box of main for an exception that escaped the main window.

namespace {

std::unique_ptr<IException> make(const QByteArray& kind, const QStringList& texts,
                                 unsigned long errorId) {
    // The first text is the raiser's; the others are added on the way up.
    const QByteArray firstText = texts.isEmpty() ? QByteArray() : texts.first().toLatin1();
    const char* first = texts.isEmpty() ? nullptr : firstText.constData();
    std::unique_ptr<IException> exception;
    if (kind == "IAccessError")
        exception = std::make_unique<IAccessError>(first, errorId);
    else if (kind == "IInvalidRequest")
        exception = std::make_unique<IInvalidRequest>(first, errorId);
    else
        exception = std::make_unique<IException>(first, errorId);
    for (int i = 1; i < texts.size(); ++i) exception->addText(texts[i].toLatin1().constData());
    return exception;
}

// A command handler that fails the way the layer's calls fail, for the About key.
class FailingHandler : public ICommandHandler {
  protected:
    bool command(ICommandEvent& event) override {
        if (event.commandId() != cmdAbout)
            return false;
        IInvalidRequest failure("Nothing is selected", 3);
        failure.addText("raised in command");
        throw failure;
    }
};

}  // namespace

class ExceptionReporterTest : public QObject {
    Q_OBJECT

  private slots:
    void textAndTitle_data();
    void textAndTitle();
    void failedCommandIsReportedAndTheProgramGoesOn();
    void exceptionCaughtShowsTheLatestText_data();
    void exceptionCaughtShowsTheLatestText();
};

void ExceptionReporterTest::textAndTitle_data() {
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QStringList>("texts");  // in the order they are added
    QTest::addColumn<unsigned long>("errorId");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("title");

    QTest::newRow("one text") << QByteArray("IAccessError") << QStringList{"File not found"} << 2ul
                              << QByteArray("File not found")
                              << QByteArray("Delacer : IAccessError:2");
    QTest::newRow("first text added, not the latest")
        << QByteArray("IInvalidRequest") << QStringList{"No text selected", "in copy", "in command"}
        << 17ul << QByteArray("No text selected") << QByteArray("Delacer : IInvalidRequest:17");
    QTest::newRow("no text") << QByteArray("IException") << QStringList{} << 0ul
                             << QByteArray("No error text available")
                             << QByteArray("Delacer : IException:0");
    QTest::newRow("clipboard error, with texts")
        << QByteArray("IInvalidRequest") << QStringList{"Clipboard full", "in copy"} << 4097ul
        << QByteArray("Marked text too large for OS/2 Clipboard")
        << QByteArray("Delacer : IInvalidRequest:4097");
    QTest::newRow("clipboard error, no text")
        << QByteArray("IException") << QStringList{} << 4097ul
        << QByteArray("Marked text too large for OS/2 Clipboard")
        << QByteArray("Delacer : IException:4097");
    QTest::newRow("largest id, unsigned")
        << QByteArray("IAccessError") << QStringList{"x"} << 4294967295ul << QByteArray("x")
        << QByteArray("Delacer : IAccessError:4294967295");
}

void ExceptionReporterTest::textAndTitle() {
    QFETCH(QByteArray, kind);
    QFETCH(QStringList, texts);
    QFETCH(unsigned long, errorId);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, title);

    const std::unique_ptr<IException> exception = make(kind, texts, errorId);
    QCOMPARE(QByteArray(reportedText(*exception)), text);
    QCOMPARE(QByteArray(reportedTitle(*exception)), title);
}

// The real path: a key issues a command whose handler throws; the layer hands the
// exception to the installed reporter, whose box is owned by the frame.
void ExceptionReporterTest::failedCommandIsReportedAndTheProgramGoesOn() {
    useProgramResources();
    MainWindow window(mainWindowResource);
    FailingHandler failing;
    failing.handleEventsFor(&window);
    QWidget* frame = frameWidgetOf(window);
    QVERIFY(frame);
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame));

    for (int time = 0; time < 2; ++time) {
        bool ownedByFrame = false;
        const auto box = answerNextMessageBox(IMessageBox::ok, [&] {
            QWidget* open = QApplication::activeModalWidget();
            ownedByFrame = open && open->parentWidget() && open->parentWidget()->window() == frame;
        });
        QTest::keyClick(frame, Qt::Key_A, Qt::AltModifier);
        QVERIFY(box->seen);
        QCOMPARE(box->title, QString("Delacer : IInvalidRequest:3"));
        QCOMPARE(box->text, QString("Nothing is selected"));
        QCOMPARE(box->icon, int(QMessageBox::Information));
        QCOMPARE(box->results, QList<int>{IMessageBox::ok});
        QVERIFY(ownedByFrame);
    }
}

// Unlike the reporter, main's box shows the text added last; an exception without any
// text gets a text all the same.
void ExceptionReporterTest::exceptionCaughtShowsTheLatestText_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two texts") << QStringList{"Menu resource 100 not found", "building the frame"}
                               << "building the frame";
    QTest::newRow("no text") << QStringList{} << "No error text available";
}

void ExceptionReporterTest::exceptionCaughtShowsTheLatestText() {
    QFETCH(QStringList, texts);
    QFETCH(QString, shown);

    const std::unique_ptr<IException> exception = make("IAccessError", texts, 0);
    bool ownedByDesktop = false;
    const auto box = answerNextMessageBox(IMessageBox::ok, [&] {
        QWidget* open = QApplication::activeModalWidget();
        ownedByDesktop = open && !open->parentWidget();
    });
    showExceptionCaught(*exception);
    QVERIFY(box->seen);
    QCOMPARE(box->title, QString("Exception Caught"));
    QCOMPARE(box->text, shown);
    QCOMPARE(box->icon, int(QMessageBox::NoIcon));
    QCOMPARE(box->results, QList<int>{IMessageBox::ok});
    QVERIFY(ownedByDesktop);
}

QTEST_MAIN(ExceptionReporterTest)
#include "exception_reporter_test.moc"
