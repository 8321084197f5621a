/*
 * Drives three commands of the main window through the modal dialogs they open and compares the
 * global strings byte for byte afterwards. A test first registers a callback for the next modal
 * dialog and then sends the command. The callback inspects, fills and ends the dialog while the
 * send is still in progress, so results can be checked as soon as it returns. All tests share the
 * globals `Default`, `LoadDefault` and `Extent`, which are set anew along with the window before
 * each run. Further tests check control geometry, tab order and the case of missing dialog
 * resources.
 */
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "app/globals.h"
#include "app/main_window.h"
#include "app/program_entry.h"
#include "platform/base/iexception.h"
#include "platform/ui/iapplication.h"
#include "platform/ui/iresource_library.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "tests/app/dialog_fit.h"
#include "tests/support/dialog_ending.h"
#include "tests/support/modal_answer.h"

// Enter Default Save Path, Enter Default Load Path and Enter Default Save Extent: what the
// dialogs show, how they end, and what is stored.

namespace {

// What one of the dialogs showed when it opened.
struct ShownDialog {
    // Stays false when no dialog opened, when it lacked a field or label, or when it did not end;
    // tests check it before trusting the other members.
    bool seen = false;
    QString title;
    QString label;
    QString field;
    bool fieldHasFocus = false;
};

// Records the next dialog, types `typed` into its field unless it is null, then ends it.
std::shared_ptr<ShownDialog> answerNextDialog(const QString& typed, DialogEnding ending) {
    // Shared ownership, because the callback fills the record after this function has returned it
    // to the test.
    auto shown = std::make_shared<ShownDialog>();
    answerNextModal([shown, typed, ending](QWidget* dialog) {
        auto* field = dialog->findChild<QLineEdit*>();
        auto* label = dialog->findChild<QLabel*>();
        if (!field || !label || !qobject_cast<QDialog*>(dialog)) {
            dialog->close();
            return;
        }
        // The state is recorded before anything is typed, so `field` holds what the dialog
        // offered, not the answer.
        shown->seen = true;
        shown->title = dialog->windowTitle();
        shown->label = label->text();
        shown->field = field->text();
        shown->fieldHasFocus = dialog->focusWidget() == field;
        // Null and empty differ here: `QString()` leaves the field unedited, while "" clears it.
        if (!typed.isNull())
            field->setText(typed);
        endDialog(dialog, ending);
        // A dialog that did not end is closed, so that the test fails instead of hanging.
        if (dialog->isVisible()) {
            shown->seen = false;
            dialog->close();
        }
    });
    return shown;
}

// Takes the length from the string and does no decoding, so bytes that are not valid UTF-8 compare
// exactly.
QByteArray bytesOf(const IString& text) {
    return QByteArray(text.c_str(), static_cast<qsizetype>(text.length()));
}

IString fromBytes(const QByteArray& bytes) {
    return IString(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The string each command edits.
IString& stringOf(unsigned long command) {
    // Returns a reference to the global itself, so tests both set and read through it. Any command
    // other than the two path commands yields `Extent`.
    switch (command) {
        case cmdEnterSavePath:
            return Default;
        case cmdEnterLoadPath:
            return LoadDefault;
        default:
            return Extent;
    }
}

const QString directoryTitle = "Default Directory Dialog";
const QString extentTitle = "Default File Extent Dialog";

}  // namespace

// QtTest runs the private slots in order of declaration and pairs a slot with its `_data` function
// by name. `init` and `cleanup` surround each data row, not just each test function.
class DefaultValueDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    // No profile: the tests' own values stand at start.
    void initTestCase() {
        // The resources have to be in place before `init` builds the first window. Clearing the
        // variable and moving to a fresh folder keep the caller's environment and working
        // directory out of the tests.
        useProgramResources();
        qunsetenv("DELACER");
        QVERIFY(folder.isValid());
        QVERIFY(QDir::setCurrent(folder.path()));
    }
    void init() {
        // The strings are set before the window is built, and again for each row, so no row sees
        // what an earlier one stored.
        Default = LoadDefault = IString();
        Extent = "txt";
        conversionBusy = 0;
        window = std::make_unique<MainWindow>(mainWindowResource);
    }
    void cleanup() { window.reset(); }

    void cleaningOfWhatTheDialogEndsWith_data();
    void cleaningOfWhatTheDialogEndsWith();
    void firstRunShowsAnEmptyDirectoryAndTheExtensionTxt();
    void controlsStandWhereTheTemplatePutsThem_data();
    void controlsStandWhereTheTemplatePutsThem();
    void tabFollowsTheTemplatesOrder();
    void aDialogThatCannotBeBuiltChangesNothing();

  private:
    static void checkPlaces(QWidget* dialog);
    // Calls the window directly instead of posting an event: it returns once the dialog has ended,
    // and an exception from the command reaches the caller.
    bool send(unsigned long id) {
        ICommandEvent event(window.get(), id);
        return window->command(event);
    }

    // Declared before the window, so it is destroyed after it; the directory is removed from disk
    // at that point.
    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;
};

// The rows fix two rules. A directory loses trailing white space, then its final separators become
// exactly one; an extension loses only trailing white space. Cancel, Esc and Close store nothing.
void DefaultValueDialogsTest::cleaningOfWhatTheDialogEndsWith_data() {
    QTest::addColumn<unsigned long>("command");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("typed");  // null: the field is left as it opened
    QTest::addColumn<DialogEnding>("ending");
    QTest::addColumn<QByteArray>("stored");

    // Variables of the column's exact type, since QtTest checks the type of each streamed value
    // against its column.
    const unsigned long save = cmdEnterSavePath;
    const unsigned long load = cmdEnterLoadPath;
    const unsigned long extent = cmdEnterSaveExtent;
    QTest::newRow("no final separator") << save << QByteArray("/old/") << "/home/me/texts"
                                        << DialogEnding::ok << QByteArray("/home/me/texts/");
    QTest::newRow("several final separators")
        << save << QByteArray() << "/srv///" << DialogEnding::ok << QByteArray("/srv/");
    QTest::newRow("drive-like name")
        << save << QByteArray() << "C:" << DialogEnding::ok << QByteArray("C:/");
    // Even an empty result gets a separator, so clearing the field stores "/" and not an empty
    // string.
    QTest::newRow("empty field") << save << QByteArray("/old/") << "" << DialogEnding::ok
                                 << QByteArray("/");
    QTest::newRow("only white space")
        << save << QByteArray("/old/") << " \t \v\f" << DialogEnding::ok << QByteArray("/");
    // White space has to go first: "/srv/www/ \t " becomes "/srv/www/", whose separator is then
    // recognised. In the other order a second one would be appended.
    QTest::newRow("white space after the final separator")
        << save << QByteArray() << "/srv/www/ \t " << DialogEnding::ok << QByteArray("/srv/www/");
    // Stripping starts at the end and stops at the "/", so the blank before it is never reached.
    QTest::newRow("blank before the final separator stays")
        << save << QByteArray() << "/srv/www /" << DialogEnding::ok << QByteArray("/srv/www /");
    QTest::newRow("leading and inner white space stay")
        << save << QByteArray() << "  /my docs" << DialogEnding::ok << QByteArray("  /my docs/");
    QTest::newRow("backslash is an ordinary character")
        << save << QByteArray() << "C:\\web\\" << DialogEnding::ok << QByteArray("C:\\web\\/");
    QTest::newRow("unedited value from the profile gets its separator")
        << save << QByteArray("/from/profile") << QString() << DialogEnding::ok
        << QByteArray("/from/profile/");
    // The byte E4 alone is invalid UTF-8 and shows as a replacement character. Storing the
    // displayed text would lose it, so an unedited field has to keep the original bytes.
    QTest::newRow("unedited bytes that are not UTF-8 pass unchanged")
        << save << QByteArray("/daten/\xe4nderung") << QString() << DialogEnding::ok
        << QByteArray("/daten/\xe4nderung/");
    QTest::newRow("non-ASCII typed") << save << QByteArray() << QString::fromUtf8("/tmp/été")
                                     << DialogEnding::ok << QByteArray("/tmp/\xc3\xa9t\xc3\xa9/");
    QTest::newRow("Enter acts as OK")
        << save << QByteArray() << "/srv" << DialogEnding::enter << QByteArray("/srv/");
    // The old value ends in two blanks and has no separator, so cleaning it by mistake on Cancel
    // would show in the result.
    QTest::newRow("Cancel") << save << QByteArray("/from/profile  ") << "/other/"
                            << DialogEnding::cancel << QByteArray("/from/profile  ");
    QTest::newRow("Esc") << save << QByteArray("/from/profile  ") << "/other/"
                         << DialogEnding::escape << QByteArray("/from/profile  ");
    QTest::newRow("Close") << save << QByteArray("/from/profile  ") << "/other/"
                           << DialogEnding::close << QByteArray("/from/profile  ");

    QTest::newRow("load: no final separator")
        << load << QByteArray("/old/") << "/srv/www" << DialogEnding::ok << QByteArray("/srv/www/");
    QTest::newRow("load: white space after separators")
        << load << QByteArray() << "/a//\t" << DialogEnding::enter << QByteArray("/a/");
    QTest::newRow("load: Cancel") << load << QByteArray("/x") << "/y" << DialogEnding::cancel
                                  << QByteArray("/x");
    QTest::newRow("load: Esc") << load << QByteArray("/x") << "/y" << DialogEnding::escape
                               << QByteArray("/x");
    QTest::newRow("load: Close") << load << QByteArray("/x") << "/y" << DialogEnding::close
                                 << QByteArray("/x");

    QTest::newRow("extension: trailing white space goes")
        << extent << QByteArray("txt") << "asc \t" << DialogEnding::ok << QByteArray("asc");
    QTest::newRow("extension: leading blank stays")
        << extent << QByteArray("txt") << " asc" << DialogEnding::ok << QByteArray(" asc");
    QTest::newRow("extension: leading dot stays")
        << extent << QByteArray("txt") << ".asc" << DialogEnding::ok << QByteArray(".asc");
    QTest::newRow("extension: separators are ordinary")
        << extent << QByteArray("txt") << "a/" << DialogEnding::ok << QByteArray("a/");
    // Unlike a directory, an extension may end up empty: nothing is appended.
    QTest::newRow("extension: only white space")
        << extent << QByteArray("txt") << "  " << DialogEnding::ok << QByteArray("");
    QTest::newRow("extension: Enter acts as OK")
        << extent << QByteArray("txt") << "doc" << DialogEnding::enter << QByteArray("doc");
    QTest::newRow("extension: Cancel")
        << extent << QByteArray("txt  ") << "doc" << DialogEnding::cancel << QByteArray("txt  ");
    QTest::newRow("extension: Esc")
        << extent << QByteArray("txt  ") << "doc" << DialogEnding::escape << QByteArray("txt  ");
    QTest::newRow("extension: Close")
        << extent << QByteArray("txt  ") << "doc" << DialogEnding::close << QByteArray("txt  ");
}

void DefaultValueDialogsTest::cleaningOfWhatTheDialogEndsWith() {
    QFETCH(unsigned long, command);
    QFETCH(QByteArray, before);
    QFETCH(QString, typed);
    QFETCH(DialogEnding, ending);
    QFETCH(QByteArray, stored);

    // All three strings get distinct known values, then the one under test is overwritten; a
    // command that writes to the wrong string is caught below.
    Default = "/save/";
    LoadDefault = "/load/";
    Extent = "txt";
    stringOf(command) = fromBytes(before);

    auto shown = answerNextDialog(typed, ending);
    QVERIFY(send(command));
    QVERIFY(shown->seen);
    // Decodes the old bytes as the dialog is expected to, so invalid bytes match as replacement
    // characters too.
    QCOMPARE(shown->field, QString::fromUtf8(before));
    QVERIFY(shown->fieldHasFocus);
    const bool isExtent = command == cmdEnterSaveExtent;
    QCOMPARE(shown->title, isExtent ? extentTitle : directoryTitle);
    QCOMPARE(shown->label, isExtent ? "Default Extent:" : "Default Directory:");

    QCOMPARE(bytesOf(stringOf(command)), stored);
    // The other strings stay as they were.
    if (command != cmdEnterSavePath)
        QCOMPARE(bytesOf(Default), QByteArray("/save/"));
    if (command != cmdEnterLoadPath)
        QCOMPARE(bytesOf(LoadDefault), QByteArray("/load/"));
    if (!isExtent)
        QCOMPARE(bytesOf(Extent), QByteArray("txt"));
    QVERIFY(!QApplication::activeModalWidget());
}

void DefaultValueDialogsTest::firstRunShowsAnEmptyDirectoryAndTheExtensionTxt() {
    auto directory = answerNextDialog(QString(), DialogEnding::cancel);
    send(cmdEnterSavePath);
    QVERIFY(directory->seen);
    QCOMPARE(directory->field, QString());

    // Registered only after the first dialog has ended, because an answer serves just the next
    // one.
    auto extension = answerNextDialog(QString(), DialogEnding::cancel);
    send(cmdEnterSaveExtent);
    QVERIFY(extension->seen);
    QCOMPARE(extension->field, QString("txt"));
}

void DefaultValueDialogsTest::controlsStandWhereTheTemplatePutsThem_data() {
    QTest::addColumn<unsigned long>("command");
    QTest::newRow("directory") << static_cast<unsigned long>(cmdEnterSavePath);
    QTest::newRow("extension") << static_cast<unsigned long>(cmdEnterSaveExtent);
}

// The template in dialog units of the system font: x in quarters of its average character
// width, y in eighths of its height, upward from the dialog's bottom edge. The texts fit.
void DefaultValueDialogsTest::controlsStandWhereTheTemplatePutsThem() {
    QFETCH(unsigned long, command);
    // Proves that a dialog opened at all; without it, a command that opened none would pass.
    bool checked = false;
    answerNextModal([&checked](QWidget* dialog) {
        checkPlaces(dialog);
        checked = true;
        dialog->close();
    });
    send(command);
    QVERIFY(checked);
}

// A failed check returns from this function only, so the calling lambda still closes the dialog
// and the test cannot hang.
void DefaultValueDialogsTest::checkPlaces(QWidget* dialog) {
    const QFontMetrics metrics(dialog->font());
    const double unitX = metrics.averageCharWidth() / 4.0;
    const double unitY = metrics.height() / 8.0;
    const int height = dialog->height();
    // Rounds the edges and derives the size from them. With a character width of 8 and height of
    // 16, both units are 2 pixels: `expected(6, 4, 40, 14)` gives left 12, width 92 - 12 = 80, top
    // `height` - 36 and height 28.
    auto expected = [&](int x, int y, int width, int heightUnits) {
        const int left = qRound(x * unitX);
        const int top = height - qRound((y + heightUnits) * unitY);
        return QRect(left, top, qRound((x + width) * unitX) - left,
                     height - qRound(y * unitY) - top);
    };
    QPushButton* ok = buttonOf(dialog, "OK");
    QPushButton* cancel = buttonOf(dialog, "Cancel");
    auto* label = dialog->findChild<QLabel*>();
    auto* field = dialog->findChild<QLineEdit*>();
    QCOMPARE(dialog->width(), qRound(137 * unitX));
    QCOMPARE(ok->geometry(), expected(6, 4, 40, 14));
    QCOMPARE(cancel->geometry(), expected(49, 4, 40, 14));
    QCOMPARE(label->geometry(), expected(8, 62, 109, 8));
    QVERIFY(ok->isDefault());
    QVERIFY(!cancel->isDefault());

    // The field's frame lies around the template's rectangle, which holds one line.
    const QRect textArea = expected(8, 44, 114, 8);
    QVERIFY(field->geometry().contains(textArea));
    // Containment alone would accept a field grown to one side; equal centres require the frame to
    // extend evenly.
    QCOMPARE(field->geometry().center(), textArea.center());
    verifyNothingIsClipped(dialog);
}

void DefaultValueDialogsTest::tabFollowsTheTemplatesOrder() {
    QStringList stops;
    answerNextModal([&stops](QWidget* dialog) {
        // Focus starts in the field, so three Tabs make a full round and end there again. Each key
        // goes to the widget that holds the focus at that moment.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            if (auto* button = qobject_cast<QPushButton*>(focus))
                stops << button->text();
            else if (qobject_cast<QLineEdit*>(focus))
                stops << "field";
            else
                stops << "other";
        }
        dialog->close();
    });
    send(cmdEnterLoadPath);
    QCOMPARE(stops, (QStringList{"OK", "Cancel", "field"}));
}

// The failure leaves the command for the window exception reporter; the strings keep
// their values.
void DefaultValueDialogsTest::aDialogThatCannotBeBuiltChangesNothing() {
    // The old window goes before the library is exchanged, and its successor is built with the new
    // one in place.
    window.reset();
    // A copy, so clearing the dialog table and its count leaves the program's own tables intact.
    IResourceTables withoutDialogs = programResources();
    withoutDialogs.dialogs = nullptr;
    withoutDialogs.dialogCount = 0;
    IApplication::currentApplication().setUserResourceLibrary(IResourceLibrary(withoutDialogs));
    window = std::make_unique<MainWindow>(mainWindowResource);
    // Both values would change if cleaned, "/save" to "/save/" and "txt " to "txt", so a partial
    // run of the command would be noticed.
    Default = "/save";
    Extent = "txt ";

    QVERIFY_THROWS_EXCEPTION(IAccessError, send(cmdEnterSavePath));
    QVERIFY_THROWS_EXCEPTION(IAccessError, send(cmdEnterSaveExtent));
    QCOMPARE(bytesOf(Default), QByteArray("/save"));
    QCOMPARE(bytesOf(Extent), QByteArray("txt "));

    // Later tests need the full resources again. `cleanup` then resets an already empty pointer,
    // which does nothing.
    window.reset();
    useProgramResources();
}

QTEST_MAIN(DefaultValueDialogsTest)
#include "default_value_dialogs_test.moc"
