/*
 * Drives a real MainWindow through its menu actions and key presses and compares what becomes of
 * the view, the menu marks, the clipboard, the message boxes and the files written. Qt Test calls
 * init and cleanup around each data row, so a row starts with a new window and its changes to the
 * view and menus end with it. choose finds a QAction by resource id and triggers it, while press
 * sends a key to the text widget. Where boxes matter, BoxLog or answerNextModal is set up before
 * the command that may open one, since a modal box holds up the call that opened it.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "app/globals.h"
#include "app/main_window.h"
#include "app/program_entry.h"
#include "app/set_menus_enabled.h"
#include "platform/ui/iresource_library.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "tests/app/box_log.h"
#include "tests/app/frame_widget.h"
#include "tests/support/modal_answer.h"

// The About box and the commands on the text view, on the real main window: chosen from the
// menu or issued by their keys, as the user does, so that an exception goes to the window
// exception reporter.

namespace {

const QString programTitle = " Delacer version 1.20 - HTML Code Untagger";
// Line ends are LF here, as in the exported file. The view reports the same text with CR LF, so
// conversionNoteTwice spells that form out by itself.
const QByteArray note = "\n This Web page was converted to ascii text by\n";

// The bar's entry for `id`, the first in menu order, found by walking the bar beside the
// menu resource.
QAction* actionOf(QMenuBar* bar, unsigned long id) {
    const IMenuResource* resource = IResourceLibrary(programResources()).menu(mainWindowResource);
    // A std::function, because the lambda has to call itself for submenus. It captures itself by
    // reference, which holds since it is used only within this call.
    std::function<QAction*(const QList<QAction*>&, const IMenuItemResource*, std::size_t)> find =
        [&](const QList<QAction*>& actions, const IMenuItemResource* items, std::size_t count) {
            // The resource items and the QActions are matched by position, so separators must
            // count on both sides. The shorter list ends the walk.
            for (std::size_t i = 0; i < count && int(i) < actions.size(); ++i) {
                // A separator is passed over even if its id matches, as triggering it would issue
                // no command.
                if (items[i].id == id && items[i].style != IMenuItemStyle::separator)
                    return actions.at(int(i));
                // An entry is compared before its submenu is searched, so the id of a menu, such
                // as cmdFileMenu, yields the action that opens it. If the submenu has no match,
                // the walk goes on with the next entry.
                if (items[i].childCount != 0 && actions.at(int(i))->menu())
                    if (QAction* found = find(actions.at(int(i))->menu()->actions(),
                                              items[i].children, items[i].childCount))
                        return found;
            }
            // The cast gives this return the type QAction* like the others; a bare nullptr would
            // make the deduced return types differ.
            return static_cast<QAction*>(nullptr);
        };
    return find(bar->actions(), resource->items, resource->itemCount);
}

}  // namespace

// Qt Test finds the tests as private slots, and a slot ending in _data supplies the rows for the
// slot of the same name without the ending. The helpers dereference window, so they work only
// between init and cleanup.
class ViewCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void aboutBoxShowsTheTitleAndTheNotice();
    void printSendsTheViewToTheDefaultPrinter_data();
    void printSendsTheViewToTheDefaultPrinter();
    void editCommands_data();
    void editCommands();
    void undoTakesBackTheLastChange();
    void wordWrapToggles_data();
    void wordWrapToggles();
    void resetToDefaultColorsChosenTwice();
    void conversionNoteTwice();

  private:
    void choose(unsigned long id);
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers);
    QMenuBar* bar() const { return frameWidgetOf(*window)->findChild<QMenuBar*>(); }
    QPlainTextEdit* viewWidget() const {
        return frameWidgetOf(*window)->findChild<QPlainTextEdit*>();
    }
    // The QByteArray copies the characters, so the result does not depend on the life of the
    // string that text() returned.
    QByteArray viewText() const { return QByteArray(window->view.text().c_str()); }

    std::unique_ptr<MainWindow> window;
};

// Runs once before the first init, as the window is built from a resource.
void ViewCommandsTest::initTestCase() {
    useProgramResources();
}

void ViewCommandsTest::init() {
    // This global outlives the windows, so it is put back before the next one is built.
    conversionBusy = 0;
    window = std::make_unique<MainWindow>(mainWindowResource);
    // A failure in init makes Qt Test skip the test function, which would otherwise search below a
    // null frame.
    QVERIFY(frameWidgetOf(*window));
}

// Also runs after a failed check has left the test function early, so no window is carried into
// the next row.
void ViewCommandsTest::cleanup() {
    window.reset();
}

// As the user chooses an entry of the menus: only an enabled entry issues its command.
void ViewCommandsTest::choose(unsigned long id) {
    QAction* action = actionOf(bar(), id);
    // A failed check returns from choose only: the test is marked as failed with the id as its
    // message, but the caller's next lines still run.
    QVERIFY2(action, qPrintable(QString::number(id)));
    // Triggering does not open the menu, so nothing that happens when a menu is about to show can
    // disable the entry first.
    action->trigger();
}

// Keys go where the user's keys go: to the text view.
void ViewCommandsTest::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(viewWidget(), key, modifiers);
}

// Alt+A: string 1040 as the title, string 2004 as the text, owned by the main window.
void ViewCommandsTest::aboutBoxShowsTheTitleAndTheNotice() {
    // The callback fills these locals while press is still waiting for the box to close, so
    // capturing them by reference is valid, and they can be checked right after press.
    AnsweredBox seen;
    QWidget* owner = nullptr;
    answerNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box) {
            seen.seen = true;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            // Here results holds the number of buttons, not an answer; the check below expects
            // exactly one.
            seen.results = {int(box->buttons().size())};
            owner = box->parentWidget();
            box->buttons().first()->click();
        } else {
            // Another kind of dialog has to be closed too, or press would not return. seen.seen
            // then stays false and the first check fails.
            modal->close();
        }
    });
    press(Qt::Key_A, Qt::AltModifier);

    QVERIFY(seen.seen);
    QCOMPARE(seen.title, programTitle);
    QCOMPARE(seen.text, QString::fromLatin1(
                            IResourceLibrary(programResources()).loadString(strAboutText).c_str()));
    // The comparison above would also pass if both sides were the same wrong string, so the
    // beginning is checked against a literal.
    QVERIFY(seen.text.startsWith("\n Delacer version 1.20\n"));
    QCOMPARE(seen.icon, int(QMessageBox::Information));
    QCOMPARE(seen.results, QList<int>{1});
    QCOMPARE(owner, frameWidgetOf(*window));
}

// Alt+P: the view's bytes with CR LF line ends and one final 0x1A go to the `lp` on PATH,
// here a stand-in. The menus are off during the export and on again after, whatever became
// of it; nothing is reported.
void ViewCommandsTest::printSendsTheViewToTheDefaultPrinter_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("lp");
    QTest::addColumn<QByteArray>("printed");

    // The scripts call /bin/cat by its full path because PATH holds nothing but the temporary
    // directory while they run. The file `printed` is relative to the current directory.
    const QByteArray recording = "#!/bin/sh\nexec /bin/cat > printed\n";
    // Stands for a missing `printed` file, which differs from an empty one: that would read as an
    // empty array.
    const QByteArray none = "(nothing)";
    // The 13 bytes hold three LF, so three CR are added and then 0x1A, which makes 17. The text
    // has no final LF, so 0x1A directly follows `end`.
    QTest::newRow("two lines") << QByteArray("page\none\n\nend") << recording
                               << QByteArray("page\r\none\r\n\r\nend\x1a");
    // The recording script is installed here, and its redirection would create an empty `printed`
    // as soon as it ran. The marker therefore shows that lp was not even started.
    QTest::newRow("empty view sends nothing") << QByteArray() << recording << none;
    QTest::newRow("lp fails") << QByteArray("page")
                              << QByteArray("#!/bin/sh\n/bin/cat >/dev/null\nexit 1\n") << none;
    // An empty script means that no file is written, so the search through PATH finds an empty
    // directory.
    QTest::newRow("no lp") << QByteArray("page") << QByteArray() << none;
}

void ViewCommandsTest::printSendsTheViewToTheDefaultPrinter() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, lp);
    QFETCH(QByteArray, printed);

    QTemporaryDir bin;
    if (!lp.isEmpty()) {
        QFile program(bin.filePath("lp"));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write(lp);
        // Closing flushes the script before it can be started; the owner's execute bit is needed
        // as well.
        program.close();
        QVERIFY(program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    window->view.appendText(text.constData());
    setMenusEnabled(*window, 1);  // as after a conversion
    QAction* fileMenu = actionOf(bar(), cmdFileMenu);
    QList<bool> fileMenuStates;
    // Connected after the menus were enabled, so the list holds only what the export does.
    // enabledChanged is emitted on real changes, so {false, true} means off once and on once.
    connect(fileMenu, &QAction::enabledChanged, this,
            [&fileMenuStates](bool enabled) { fileMenuStates << enabled; });

    const QString savedDirectory = QDir::currentPath();
    const QByteArray savedPath = qgetenv("PATH");
    QDir::setCurrent(bin.path());  // the stand-in writes into its current directory
    // PATH is replaced and not extended, so a real lp on the machine cannot be found in the `no
    // lp` row.
    qputenv("PATH", bin.path().toLocal8Bit());
    BoxLog boxes;
    press(Qt::Key_P, Qt::AltModifier);
    // PATH and the current directory belong to the whole process. They are restored before the
    // first check, because a failing check returns at once and would leave them changed for later
    // tests. The directory must also be left before `bin` deletes it.
    qputenv("PATH", savedPath);
    QDir::setCurrent(savedDirectory);

    QFile output(bin.filePath("printed"));
    QCOMPARE(output.open(QIODevice::ReadOnly) ? output.readAll() : QByteArray("(nothing)"),
             printed);
    QCOMPARE(fileMenuStates, (QList<bool>{false, true}));
    for (unsigned long item : {cmdFileMenu, cmdEditMenu, cmdOptionsMenu, cmdAbout, cmdPrint})
        QVERIFY2(window->menuBar.isItemEnabled(item), qPrintable(QString::number(item)));
    QCOMPARE(boxes.boxes(), QStringList{});
}

// Chosen from the Edit menu, even when the menu update would have disabled the entry: the
// reporter's box then says what was missing and the view and the clipboard stay as they
// were. Paste makes Save As available, and nothing else.
void ViewCommandsTest::editCommands_data() {
    QTest::addColumn<unsigned long>("command");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QByteArray>("textAfter");
    QTest::addColumn<QByteArray>("selectedAfter");
    QTest::addColumn<QString>("clipboardAfter");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("saveAsAfter");

    const QByteArray hello = "hello world";
    const QString noSelection = "No text is selected";
    QTest::newRow("Copy") << cmdCopy << hello << 0 << 5 << "old" << hello << QByteArray("hello")
                          << "hello" << QString() << false;
    QTest::newRow("Copy, nothing selected") << cmdCopy << hello << 3 << 3 << "old" << hello
                                            << QByteArray() << "old" << noSelection << false;
    // The range is zero-based with an exclusive end: 5 to 11 takes the six characters of \"
    // world\" and leaves \"hello\".
    QTest::newRow("Cut") << cmdCut << hello << 5 << 11 << "old" << QByteArray("hello")
                         << QByteArray() << " world" << QString() << false;
    QTest::newRow("Cut, nothing selected") << cmdCut << hello << 0 << 0 << "old" << hello
                                           << QByteArray() << "old" << noSelection << false;
    QTest::newRow("Paste over the selection")
        << cmdPaste << hello << 0 << 5 << "bye" << QByteArray("bye world") << QByteArray() << "bye"
        << QString() << true;
    // The LF from the clipboard becomes a line break, which the view reports as CR LF. The
    // clipboard itself keeps its LF.
    QTest::newRow("Paste into the empty view")
        << cmdPaste << QByteArray() << 0 << 0 << "a\nb" << QByteArray("a\r\nb") << QByteArray()
        << "a\nb" << QString() << true;
    QTest::newRow("Paste, no text on the clipboard")
        << cmdPaste << hello << 0 << 5 << "" << hello << QByteArray("hello") << ""
        << "The clipboard holds no text" << false;
    // The old selection from 1 to 2 gives way to the whole text. Its six characters come back as
    // eight bytes, as both line breaks are reported as CR LF.
    QTest::newRow("Select All") << cmdSelectAll << QByteArray("ab\ncd\n") << 1 << 2 << "old"
                                << QByteArray("ab\r\ncd\r\n") << QByteArray("ab\r\ncd\r\n") << "old"
                                << QString() << false;
    // Having nothing to select is no error, whereas Copy and Cut without a selection bring up a
    // box.
    QTest::newRow("Select All, empty view")
        << cmdSelectAll << QByteArray() << 0 << 0 << "old" << QByteArray() << QByteArray() << "old"
        << QString() << false;
}

void ViewCommandsTest::editCommands() {
    QFETCH(unsigned long, command);
    QFETCH(QByteArray, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, clipboard);
    QFETCH(QByteArray, textAfter);
    QFETCH(QByteArray, selectedAfter);
    QFETCH(QString, clipboardAfter);
    QFETCH(QString, box);
    QFETCH(bool, saveAsAfter);

    window->view.appendText(text.constData());
    // The text must be there before the range is set. Equal ends, as in 3 to 3, place the cursor
    // and select nothing.
    window->view.selectRange(IRange(from, to));
    if (clipboard.isEmpty())
        QApplication::clipboard()->clear();
    else
        QApplication::clipboard()->setText(clipboard);

    BoxLog boxes;
    choose(command);

    QCOMPARE(viewText(), textAfter);
    QCOMPARE(QByteArray(window->view.selectedText().c_str()), selectedAfter);
    QCOMPARE(QApplication::clipboard()->text(), clipboardAfter);
    // The count is checked first, since a mismatch returns here and boxes()[0] below would
    // otherwise be read from an empty list.
    QCOMPARE(boxes.boxes().size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty()) {
        QVERIFY2(boxes.boxes()[0].startsWith("Delacer : IInvalidRequest:"),
                 qPrintable(boxes.boxes()[0]));
        QVERIFY2(boxes.boxes()[0].endsWith(" | " + box + " | information | 1"),
                 qPrintable(boxes.boxes()[0]));
    }
    QCOMPARE(window->menuBar.isItemEnabled(cmdSaveAs), saveAsAfter);
    QVERIFY(!window->menuBar.isItemEnabled(cmdSaveNoPrompt));
    QVERIFY(!window->menuBar.isItemEnabled(cmdPrint));
}

// Alt+U takes back typing and a Cut; with nothing left to take back it changes nothing.
void ViewCommandsTest::undoTakesBackTheLastChange() {
    // Five separate key events, yet a single Alt+U takes them all back, because the text document
    // joins continuous typing into one undo step.
    QTest::keyClicks(viewWidget(), "typed");
    QCOMPARE(viewText(), QByteArray("typed"));
    press(Qt::Key_U, Qt::AltModifier);
    QCOMPARE(viewText(), QByteArray());
    BoxLog boxes;
    press(Qt::Key_U, Qt::AltModifier);
    QCOMPARE(viewText(), QByteArray());

    QTest::keyClicks(viewWidget(), "hello world");
    window->view.selectRange(IRange(5, 11));
    choose(cmdCut);
    QCOMPARE(viewText(), QByteArray("hello"));
    // The Cut is an undo step of its own, so the typed text is whole again and not gone.
    choose(cmdUndo);
    QCOMPARE(viewText(), QByteArray("hello world"));
    QCOMPARE(boxes.boxes(), QStringList{});
}

// The item's mark decides, as for the options: checked turns wrapping off, unchecked on.
void ViewCommandsTest::wordWrapToggles_data() {
    QTest::addColumn<bool>("markBefore");
    QTest::addColumn<bool>("wrapBefore");
    QTest::addColumn<bool>("after");
    QTest::newRow("as at start") << true << true << false;
    // In this row and the next, mark and view disagree. Flipping the view's own state would give
    // the opposite result, so these rows show that the mark decides.
    QTest::newRow("unmarked while wrapping") << false << true << true;
    QTest::newRow("marked while not wrapping") << true << false << false;
}

void ViewCommandsTest::wordWrapToggles() {
    QFETCH(bool, markBefore);
    QFETCH(bool, wrapBefore);
    QFETCH(bool, after);
    window->menuBar.checkItem(cmdWordWrap, markBefore);
    window->view.enableWordWrap(wrapBefore);

    choose(cmdWordWrap);
    QCOMPARE(window->menuBar.isItemChecked(cmdWordWrap), after);
    QCOMPARE(window->view.isWordWrap(), after);
    // The Qt widget is asked as well, so that a flag kept by the wrapper alone would not pass.
    QCOMPARE(viewWidget()->lineWrapMode() != QPlainTextEdit::NoWrap, after);

    // Mark and view agree by now, so choosing the item again must turn both round.
    choose(cmdWordWrap);
    QCOMPARE(window->menuBar.isItemChecked(cmdWordWrap), !after);
    QCOMPARE(window->view.isWordWrap(), !after);
}

// Every colour of the view and the menu bar is the system's again, the item keeps its mark,
// the font stays.
void ViewCommandsTest::resetToDefaultColorsChosenTwice() {
    IMultiLineEdit& view = window->view;
    IMenuBar& menu = window->menuBar;
    // The order is fixed: the index pairs each getter with its entry in `system` and names the
    // colour in a failure message.
    const std::vector<std::function<IColor()>> colours = {
        [&] { return view.foregroundColor(); },
        [&] { return view.backgroundColor(); },
        [&] { return menu.hiliteBackgroundColor(); },
        [&] { return menu.hiliteForegroundColor(); },
        [&] { return menu.disabledBackgroundColor(); },
        [&] { return menu.disabledForegroundColor(); },
        [&] { return menu.backgroundColor(); },
        [&] { return menu.foregroundColor(); },
    };
    // Read from the new window before anything is set, so its starting colours serve as the
    // system's.
    std::vector<IColor> system;
    for (const auto& colour : colours) system.push_back(colour());
    view.setForegroundColor(IColor(1, 2, 3));
    view.setBackgroundColor(IColor(4, 5, 6));
    menu.setHiliteBackgroundColor(IColor(7, 8, 9));
    menu.setHiliteForegroundColor(IColor(10, 11, 12));
    menu.setDisabledBackgroundColor(IColor(13, 14, 15));
    menu.setDisabledForegroundColor(IColor(16, 17, 18));
    menu.setBackgroundColor(IColor(19, 20, 21));
    menu.setForegroundColor(IColor(22, 23, 24));
    view.setFont(IFont("DejaVu Sans Mono", 13));
    // Without this check the later comparison would prove nothing, because a setter without effect
    // would leave the system colour in place.
    for (std::size_t i = 0; i < colours.size(); ++i)
        QVERIFY2(!(colours[i]() == system[i]), qPrintable(QString::number(i)));

    // The second round starts with the item already marked. A command that toggled the mark would
    // clear it here.
    for (int time = 0; time < 2; ++time) {
        choose(cmdDefaultColors);
        QVERIFY(menu.isItemChecked(cmdDefaultColors));
        for (std::size_t i = 0; i < colours.size(); ++i)
            QVERIFY2(colours[i]() == system[i], qPrintable(QString::number(i)));
        QCOMPARE(QByteArray(IFont(&view).name().c_str()), QByteArray("DejaVu Sans Mono"));
        QCOMPARE(IFont(&view).pointSize(), 13ul);
    }
}

// Ctrl+P appends string 2009 and the title, with LF line ends and none after the title.
void ViewCommandsTest::conversionNoteTwice() {
    window->view.appendText("text");
    // The note begins with a line break, so it starts on a new line after `text`. The second copy
    // likewise brings its own break after the first title.
    const QByteArray once =
        "\r\n This Web page was converted to ascii text by\r\n" + programTitle.toLatin1();
    press(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(viewText(), "text" + once);
    press(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(viewText(), "text" + once + once);

    QTemporaryDir folder;
    // Kept in a variable because constData points into it while the export runs.
    const QByteArray name = folder.filePath("note.txt").toLocal8Bit();
    window->view.exportToFile(name.constData(), IMultiLineEdit::noTran);
    QFile exported(name);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    const QByteArray lf = note + programTitle.toLatin1();
    // The file has LF where the view reported CR LF, and a single 0x1A at the very end, not one
    // after each note.
    QCOMPARE(exported.readAll(), "text" + lf + lf + '\x1a');
}

// Supplies main with the QApplication that widgets need. The moc output is included below because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(ViewCommandsTest)
#include "view_commands_test.moc"
