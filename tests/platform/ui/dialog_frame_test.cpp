// Frames built from dialog templates: their size in the system font's dialog units, the
// commands of their keys and buttons, modal runs and the entry field's text.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/base/iexception.h"
#include "platform/ui/iapplication.h"
#include "platform/ui/icommand_handler.h"
#include "platform/ui/ientry_field.h"
#include "platform/ui/iframe_window.h"
#include "platform/ui/iresource_library.h"
#include "platform/ui/private/window_widget.h"
#include "tests/support/dialog_ending.h"
#include "tests/support/modal_answer.h"

namespace {

// The tests tell four ids apart: 300 has a template, 301 has none, and 10 and 11 are the label and
// the field inside the template. The wrong-use tests rely on 301 staying out of the dialog table.
constexpr unsigned long dialogId = 300;
constexpr unsigned long frameId = 301;  // a plain frame: no template
constexpr unsigned long labelId = 10;
constexpr unsigned long fieldId = 11;

// The button ids 1 and 2 come back as command ids and then as the dialog's result, so changing one
// changes the rows of the modal test. defaultButton on OK is what lets Enter in the field give
// command 1.
constexpr IDialogControlResource controls[] = {
    {IDialogControlKind::pushButton,
     1,
     "OK",
     {6, 4, 40, 14},
     controlVisible | tabStop | defaultButton},
    {IDialogControlKind::pushButton, 2, "Cancel", {49, 4, 40, 14}, controlVisible | tabStop},
    {IDialogControlKind::staticText,
     labelId,
     "Name of the thing:",
     {8, 62, 109, 8},
     controlVisible},
    {IDialogControlKind::entryField,
     fieldId,
     "",
     {8, 44, 114, 8},
     controlVisible | tabStop | entryMargin},
};
// The control count is taken from the array, so a control added above is picked up without a
// second edit.
constexpr IDialogResource dialogs[] = {{dialogId,
                                        "Test Dialog",
                                        {17, 22, 137, 84},
                                        dialogTitleBar | dialogSystemMenu,
                                        controls,
                                        std::size(controls)}};

// The tables hold pointers into the constexpr arrays. These have static storage, so the pointers
// stay good for the whole run although `tables` itself is gone when this returns.
void install() {
    IResourceTables tables;
    tables.dialogs = dialogs;
    tables.dialogCount = std::size(dialogs);
    IApplication::currentApplication().setUserResourceLibrary(IResourceLibrary(tables));
}

// Records every command and ends the dialog with the command's id, as the program's
// dialogs do with OK and Cancel.
class EndingHandler : public ICommandHandler {
  public:
    // The handler attaches itself to the frame and keeps a reference to it, so the frame has to be
    // declared first and outlive it.
    explicit EndingHandler(IFrameWindow& frame) : frame_(frame) { handleEventsFor(&frame); }
    std::vector<unsigned long> commands;

  protected:
    // The id is recorded before dismiss, and the same id becomes the frame's result: a click on
    // Cancel leaves {2} in `commands` and 2 in result().
    bool command(ICommandEvent& event) override {
        commands.push_back(event.commandId());
        frame_.dismiss(event.commandId());
        // True marks the command as handled.
        return true;
    }

  private:
    IFrameWindow& frame_;
};

}  // namespace

// The resources are installed once, and each test then builds its own frames on the stack, so no
// result, text or handler passes from one test to the next. Where a test wraps a control or
// attaches a handler, that object is declared after the frame and is destroyed before it.
class DialogFrameTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { install(); }

    void missingTemplateIsAnAccessError() {
        // Id 301 is missing from the dialog table, so asking for it with the dialogResource style
        // has nothing to build from and the constructor throws.
        QVERIFY_THROWS_EXCEPTION(IAccessError, IFrameWindow(IResourceId(frameId), nullptr,
                                                            IFrameWindow::dialogResource));
    }

    void builtHiddenWithTheTemplatesTitleAndControls() {
        IFrameWindow frame(IResourceId(dialogId), nullptr, IFrameWindow::dialogResource);
        QWidget* dialog = widgetOf(&frame);
        // Construction creates the controls but shows nothing; showing is left to showModally.
        QVERIFY(!frame.isVisible());
        QCOMPARE(dialog->windowTitle(), QString("Test Dialog"));
        QCOMPARE(QByteArray(frame.titleText().c_str()), QByteArray("Test Dialog"));
        QCOMPARE(dialog->findChildren<QPushButton*>().size(), 2);
        QCOMPARE(dialog->findChild<QLabel*>()->text(), QString("Name of the thing:"));
        QVERIFY(dialog->findChild<QLineEdit*>());
        // Zero is the result before any dismissal, distinct from the 1 and 2 of the buttons.
        QCOMPARE(frame.result(), static_cast<unsigned short>(0));
    }

    // Dialog units scale with the system font: twice the font, twice the dialog, and the
    // texts fit at either size.
    void sizeFollowsTheSystemFont() {
        // The application font is shared by all tests of this program, so it is kept here and put
        // back after the loop.
        const QFont systemFont = QApplication::font();
        QSize sizes[2];
        const int points[2] = {9, 18};
        for (int i = 0; i < 2; ++i) {
            // The font is set before the frame is built, and a new frame is built for each size,
            // because the size under test is the one the constructor gives.
            QApplication::setFont(QFont("DejaVu Sans", points[i]));
            IFrameWindow frame(IResourceId(dialogId), nullptr, IFrameWindow::dialogResource);
            QWidget* dialog = widgetOf(&frame);
            sizes[i] = dialog->size();
            auto* label = dialog->findChild<QLabel*>();
            // The label's text must fit its width in one line; a narrower label would cut it off.
            QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
            QVERIFY(label->fontMetrics().height() <= label->height());
            auto* field = dialog->findChild<QLineEdit*>();
            QVERIFY(field->height() >= field->sizeHint().height());
        }
        QApplication::setFont(systemFont);
        // Rounding to whole pixels keeps the ratio from being exact, so 8 pixels are allowed.
        // Widths of 240 and 476 would pass, since 476 - 480 is -4; 240 and 470 would not.
        QVERIFY(qAbs(sizes[1].width() - 2 * sizes[0].width()) <= 8);
        QVERIFY(qAbs(sizes[1].height() - 2 * sizes[0].height()) <= 8);
    }

    void keysAndButtonsEndTheModalRun_data() {
        QTest::addColumn<DialogEnding>("ending");
        QTest::addColumn<std::vector<unsigned long>>("commands");
        QTest::addColumn<int>("result");
        QTest::newRow("OK button") << DialogEnding::ok << std::vector<unsigned long>{1} << 1;
        QTest::newRow("Enter in the field")
            << DialogEnding::enter << std::vector<unsigned long>{1} << 1;
        QTest::newRow("Cancel button")
            << DialogEnding::cancel << std::vector<unsigned long>{2} << 2;
        QTest::newRow("Esc") << DialogEnding::escape << std::vector<unsigned long>{2} << 2;
        // Closing the window reaches no command handler, so the list stays empty, yet the result
        // is 2, the same as after Cancel.
        QTest::newRow("Close: no command")
            << DialogEnding::close << std::vector<unsigned long>{} << 2;
    }
    void keysAndButtonsEndTheModalRun() {
        QFETCH(DialogEnding, ending);
        QFETCH(std::vector<unsigned long>, commands);
        QFETCH(int, result);

        IFrameWindow frame(IResourceId(dialogId), nullptr, IFrameWindow::dialogResource);
        EndingHandler handler(frame);
        bool wasModal = false;
        // The answer has to be arranged before showModally, which returns only when the dialog has
        // ended. `ending` is copied, while `wasModal` is written through a reference to this
        // function's local.
        answerNextModal([&wasModal, ending](QWidget* dialog) {
            wasModal = dialog->isModal() || dialog->windowModality() != Qt::NonModal;
            auto* field = dialog->findChild<QLineEdit*>();
            // With the focus in the field, the Enter row tests that the key gets from the entry
            // field to the default button.
            field->setFocus();
            endDialog(dialog, ending);
            // An ending that failed to close the dialog would leave the modal run waiting. Hiding
            // it lets the test go on to the comparisons below, which then report the failure.
            if (dialog->isVisible())
                dialog->hide();
        });
        frame.showModally();
        QVERIFY(wasModal);
        QVERIFY(!frame.isVisible());
        QCOMPARE(handler.commands, commands);
        QCOMPARE(static_cast<int>(frame.result()), result);
    }

    void resultKeepsTheLow16Bits() {
        IFrameWindow frame(IResourceId(dialogId), nullptr, IFrameWindow::dialogResource);
        // 0x12345 does not fit in 16 bits: the leading 1 is dropped and 0x2345 stays. The frame
        // was never shown, so dismiss also has to work outside a modal run.
        frame.dismiss(0x12345);
        QCOMPARE(frame.result(), static_cast<unsigned short>(0x2345));
    }

    void fieldGivesBackTheBytesSetUntilEdited() {
        IFrameWindow frame(IResourceId(dialogId), nullptr, IFrameWindow::dialogResource);
        IEntryField field(fieldId, &frame);
        auto* edit = widgetOf(&frame)->findChild<QLineEdit*>();

        field.setText("/caf\xc3\xa9/");
        QCOMPARE(edit->text(), QString::fromUtf8("/caf\xc3\xa9/"));
        // A lone 0xe9 before a slash is not valid UTF-8, so the displayed text cannot give it
        // back. text() must return the bytes that were set.
        field.setText("/caf\xe9/");  // not UTF-8
        QCOMPARE(QByteArray(field.text().c_str()), QByteArray("/caf\xe9/"));
        // This changes the Qt widget directly, as typing would. From then on the bytes set earlier
        // no longer count, and text() returns the new content in UTF-8.
        edit->setText(QString::fromUtf8("/th\xc3\xa9"));
        QCOMPARE(QByteArray(field.text().c_str()), QByteArray("/th\xc3\xa9"));
    }

    void wrapperLeavesTheControlToItsDialog() {
        IFrameWindow frame(IResourceId(dialogId), nullptr, IFrameWindow::dialogResource);
        // QPointer turns null when the widget is deleted, which shows whether the wrapper's
        // destructor took the control with it.
        QPointer<QLineEdit> edit = widgetOf(&frame)->findChild<QLineEdit*>();
        { IEntryField field(fieldId, &frame); }
        QVERIFY(edit);
        // The same control can be wrapped again, and the new wrapper still writes to the original
        // widget.
        IEntryField again(fieldId, &frame);
        again.setText("still there");
        QCOMPARE(edit->text(), QString("still there"));
    }

    void wrongUsesAreRefused() {
        IFrameWindow dialog(IResourceId(dialogId), nullptr, IFrameWindow::dialogResource);
        // Braces are needed here: with parentheses the line would declare a function taking an
        // IResourceId named frameId.
        IFrameWindow plain{IResourceId(frameId)};
        // The three refusals differ: no control has id 99, id 10 is a label and not an entry
        // field, and the plain frame has no template controls at all.
        QVERIFY_THROWS_EXCEPTION(IInvalidParameter, IEntryField(99, &dialog));
        QVERIFY_THROWS_EXCEPTION(IInvalidParameter, IEntryField(labelId, &dialog));
        QVERIFY_THROWS_EXCEPTION(IInvalidParameter, IEntryField(fieldId, &plain));
        // Modal runs and dismissal belong to frames built from a template, while a client window
        // belongs to the others.
        QVERIFY_THROWS_EXCEPTION(IInvalidRequest, plain.showModally());
        QVERIFY_THROWS_EXCEPTION(IInvalidRequest, plain.dismiss(1));
        QVERIFY_THROWS_EXCEPTION(IInvalidRequest, dialog.setClient(nullptr));
    }
};

QTEST_MAIN(DialogFrameTest)
#include "dialog_frame_test.moc"
