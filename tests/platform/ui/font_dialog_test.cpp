// The font dialog: its title, its first selection, and what OK and Cancel leave in the
// font.
#include <QFont>
#include <QFontDialog>
#include <QTest>
#include <iterator>

#include "platform/ui/iapplication.h"
#include "platform/ui/ifont.h"
#include "platform/ui/ifont_dialog.h"
#include "platform/ui/iresource_library.h"
#include "platform/ui/iwindow.h"
#include "tests/support/modal_answer.h"

namespace {

constexpr unsigned long titleId = 2001;
// 0x81 is u with diaeresis in code page 437.
constexpr IStringResource strings[] = {{titleId, " Schrift w\x81hlen"}};

// Only the string table is filled, since the title is the one resource these tests load by id.
void install() {
    IResourceTables tables;
    tables.strings = strings;
    tables.stringCount = std::size(strings);
    IApplication::currentApplication().setUserResourceLibrary(IResourceLibrary(tables));
}

// Holds what the dialog displayed before the answer changed it. The answer writes here through a
// reference, so the object must live until the dialog has ended.
struct Shown {
    QString title;
    QFont font;
};

// Records the next font dialog, selects `chosen` and ends it with OK or Cancel.
void answerNextFontDialog(Shown& shown, const QFont& chosen, bool ok) {
    // The answer runs after this function has returned. `chosen` is copied because the callers
    // pass a temporary font that is gone by then.
    answerNextModal([&shown, chosen, ok](QWidget* modal) {
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        // A modal window of another kind is closed so that the run ends; `shown` then stays empty.
        if (!dialog) {
            modal->close();
            return;
        }
        shown.title = dialog->windowTitle();
        // Read before setCurrentFont, which would replace the first selection.
        shown.font = dialog->currentFont();
        dialog->setCurrentFont(chosen);
        if (ok)
            dialog->accept();
        else
            dialog->reject();
    });
}

}  // namespace

class FontDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { install(); }

    void okWritesTheChoiceBack() {
        IFont font("DejaVu Sans", 11);
        // The settings point at `font`, and OK writes the choice back through that pointer.
        IFontDialog::Settings settings(&font);
        settings.setTitle(IResourceId(titleId));
        Shown shown;
        answerNextFontDialog(shown, QFont("DejaVu Serif", 19), true);
        // The constructor runs the whole dialog, so the answer is arranged before it.
        const IFontDialog dialog(IWindow::desktopWindow(), nullptr, IFontDialog::defaultStyle(),
                                 settings);
        QVERIFY(dialog.pressedOK());
        // Byte 0x81 arrives as the two UTF-8 bytes c3 bc, and the leading blank is kept.
        QCOMPARE(shown.title, QString::fromUtf8(" Schrift w\xc3\xbchlen"));
        QCOMPARE(shown.font.family(), QString("DejaVu Sans"));
        QCOMPARE(shown.font.pointSize(), 11);
        QCOMPARE(QByteArray(font.name().c_str()), QByteArray("DejaVu Serif"));
        QCOMPARE(font.pointSize(), 19ul);
    }

    void cancelLeavesTheFont() {
        IFont font("DejaVu Sans", 11);
        const IFontDialog::Settings settings(&font);
        Shown shown;
        answerNextFontDialog(shown, QFont("DejaVu Serif", 19), false);
        const IFontDialog dialog(nullptr, nullptr, IFontDialog::defaultStyle(), settings);
        QVERIFY(!dialog.pressedOK());
        // The answer had selected the other font before rejecting, so a choice written back too
        // early would show here.
        QCOMPARE(QByteArray(font.name().c_str()), QByteArray("DejaVu Sans"));
        QCOMPARE(font.pointSize(), 11ul);
    }
};

QTEST_MAIN(FontDialogTest)
#include "font_dialog_test.moc"
