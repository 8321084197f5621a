// Message boxes: the buttons of each style and the old platform's result numbers, the
// icons, the title rules and the library's box for an exception.
#include <QMessageBox>
#include <QTest>
#include <algorithm>
#include <memory>

#include "platform/base/iexception.h"
#include "platform/ui/iframe_window.h"
#include "platform/ui/imessage_box.h"
#include "platform/ui/ititle.h"
#include "tests/platform/ui/test_resources.h"
#include "tests/support/modal_answer.h"

// Lets a QList<int> travel through the meta-type system on which addColumn and QFETCH rely.
Q_DECLARE_METATYPE(QList<int>)

class MessageBoxTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this once before the other slots, so the string and frame ids used below can be
    // resolved.
    void initTestCase() { test_resources::install(); }

    // The rows fix these result numbers: 1 ok, 2 cancel, 3 abort, 4 retry, 5 ignore, 6 yes and 7
    // no. The style travels as a plain number and is turned back into an IMessageBox::Style in the
    // test.
    void buttonsAndResults_data() {
        QTest::addColumn<unsigned long>("style");
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<int>("press");
        QTest::newRow("ok") << IMessageBox::okButton.asUnsignedLong() << QList<int>{1} << 1;
        QTest::newRow("ok cancel: cancel")
            << IMessageBox::okCancelButton.asUnsignedLong() << QList<int>{1, 2} << 2;
        QTest::newRow("yes no: yes")
            << IMessageBox::yesNoButton.asUnsignedLong() << QList<int>{6, 7} << 6;
        QTest::newRow("yes no: no")
            << IMessageBox::yesNoButton.asUnsignedLong() << QList<int>{6, 7} << 7;
        QTest::newRow("yes no cancel")
            << IMessageBox::yesNoCancelButton.asUnsignedLong() << QList<int>{6, 7, 2} << 2;
        QTest::newRow("retry cancel: retry")
            << IMessageBox::retryCancelButton.asUnsignedLong() << QList<int>{4, 2} << 4;
        QTest::newRow("abort retry ignore: abort")
            << IMessageBox::abortRetryIgnoreButton.asUnsignedLong() << QList<int>{3, 4, 5} << 3;
        QTest::newRow("abort retry ignore: ignore")
            << IMessageBox::abortRetryIgnoreButton.asUnsignedLong() << QList<int>{3, 4, 5} << 5;
    }
    void buttonsAndResults() {
        QFETCH(unsigned long, style);
        QFETCH(QList<int>, buttons);
        QFETCH(int, press);
        // Has to be set up before show(), which returns only once the box has been answered. What
        // the helper saw is read through shown afterwards.
        auto shown = answerNextMessageBox(press);
        IMessageBox box(IWindow::desktopWindow());
        box.setTitle("Question");
        const IMessageBox::Response response =
            box.show("Text", IMessageBox::Style(style) | IMessageBox::applicationModal);
        // Checked first because the other fields mean nothing if no box appeared; QVERIFY leaves
        // the function on failure.
        QVERIFY(shown->seen);
        // Sorting both lists compares which buttons exist, not their order: yes, no, cancel is
        // listed as 6, 7, 2 and compared as 2, 6, 7.
        std::sort(buttons.begin(), buttons.end());
        std::sort(shown->results.begin(), shown->results.end());
        QCOMPARE(shown->results, buttons);
        QCOMPARE(int(response), press);
    }

    void icons_data() {
        QTest::addColumn<unsigned long>("style");
        QTest::addColumn<int>("icon");
        QTest::newRow("none") << IMessageBox::noIcon.asUnsignedLong() << int(QMessageBox::NoIcon);
        QTest::newRow("information")
            << IMessageBox::informationIcon.asUnsignedLong() << int(QMessageBox::Information);
        QTest::newRow("query") << IMessageBox::queryIcon.asUnsignedLong()
                               << int(QMessageBox::Question);
        QTest::newRow("warning") << IMessageBox::warningIcon.asUnsignedLong()
                                 << int(QMessageBox::Warning);
        QTest::newRow("error") << IMessageBox::errorIcon.asUnsignedLong()
                               << int(QMessageBox::Critical);
    }
    void icons() {
        QFETCH(unsigned long, style);
        QFETCH(int, icon);
        auto shown = answerNextMessageBox(IMessageBox::ok);
        // The ok button is combined with each icon because the prepared answer presses ok.
        IMessageBox(nullptr).show("Text", IMessageBox::Style(style) | IMessageBox::okButton);
        QCOMPARE(shown->icon, icon);
    }

    // Own title first; without one the owner frame's title; the desktop has none.
    void titles() {
        IFrameWindow frame(IResourceId(test_resources::frameId));
        // Strings 100 and 2002 are "Object" and "View", which the frame's title joins as "Object -
        // View".
        ITitle title(&frame, IResourceId(100), IResourceId(2002));
        auto fromFrame = answerNextMessageBox(IMessageBox::ok);
        IMessageBox(&frame).show("a");
        QCOMPARE(fromFrame->title, QString("Object - View"));

        auto own = answerNextMessageBox(IMessageBox::ok);
        IMessageBox titled(&frame);
        // The box has the same owner as before, so getting "View" shows that its own title wins
        // over the frame's.
        titled.setTitle(IResourceId(2002));
        titled.show(IResourceId(100));
        QCOMPARE(own->title, QString("View"));
        QCOMPARE(own->text, QString("Object"));

        auto desktop = answerNextMessageBox(IMessageBox::ok);
        IMessageBox(IWindow::desktopWindow()).show("b");
        // QString treats null and empty as equal, so either one passes here.
        QCOMPARE(desktop->title, QString());
        // No string has the id 4711, so the lookup throws instead of showing a box, and no answer
        // is prepared.
        QVERIFY_THROWS_EXCEPTION(IAccessError, IMessageBox(nullptr).show(IResourceId(4711)));
    }

    // An unrecoverable error offers only ok (1); a recoverable one offers retry (4) and cancel
    // (2).
    void exceptionBox_data() {
        QTest::addColumn<bool>("recoverable");
        QTest::addColumn<QList<int>>("buttons");
        QTest::newRow("unrecoverable") << false << QList<int>{1};
        QTest::newRow("recoverable") << true << QList<int>{4, 2};
    }
    void exceptionBox() {
        QFETCH(bool, recoverable);
        QFETCH(QList<int>, buttons);
        IFrameWindow frame(IResourceId(test_resources::frameId));
        ITitle title(&frame, IResourceId(100));
        IAccessError error("older", 7,
                           recoverable ? IException::recoverable : IException::unrecoverable);
        // The added text takes precedence over the constructor's: the box must show "newest" and
        // not "older".
        error.addText("newest");
        // The first button is the one pressed, so the expected response is 1 for the unrecoverable
        // row and 4 for the recoverable one.
        auto shown = answerNextMessageBox(buttons.first());
        const IMessageBox::Response response = IMessageBox(&frame).show(error);
        QCOMPARE(shown->text, QString("newest"));
        QCOMPARE(shown->icon, int(QMessageBox::Critical));
        QCOMPARE(shown->title, QString("Object"));
        // Compared without sorting, unlike in buttonsAndResults, so here retry must also come
        // before cancel.
        QCOMPARE(shown->results, buttons);
        QCOMPARE(int(response), buttons.first());
    }

    // Code-page bytes in the text show as their characters.
    void textThroughTheCodePage() {
        // Byte 0x82 must come out as é, and 0x14, a control code in ASCII, as the paragraph sign.
        auto shown = answerNextMessageBox(IMessageBox::ok);
        IMessageBox(nullptr).show("caf\x82 \x14");
        QCOMPARE(shown->text, QString::fromUtf8("caf\u00e9 \u00b6"));
    }
};

// Supplies a main() that creates the QApplication, which has to exist before any widget does.
QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
