#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "app/main_window.h"
#include "app/program_entry.h"
#include "platform/ui/icommand_handler.h"
#include "platform/ui/iresource_library.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"
#include "tests/app/frame_widget.h"

// The keys of the accelerator table and the help lines of the menus, on the real main
// window: every key reaches the frame's command handlers with its command, and every
// highlighted entry puts its help line into the information area.

namespace {

// Attached after the main window's own handlers, so it sees each command first; it keeps
// the commands from being carried out (Exit would end the test).
class CommandRecorder : public ICommandHandler {
  public:
    std::vector<unsigned long> commands;

  protected:
    bool command(ICommandEvent& event) override {
        commands.push_back(event.commandId());
        return true;
    }
};

}  // namespace

class KeysAndHelpTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyKeyIssuesItsCommand_data();
    void everyKeyIssuesItsCommand();
    void menuKeysWithoutAcceleratorIssueNothing_data();
    void menuKeysWithoutAcceleratorIssueNothing();
    void highlightedEntryShowsItsHelpLine();
    void everyItemIssuesItsId();

  private:
    void forEachEntry(const std::function<void(QAction*, const IMenuItemResource&)>& visit);
    QWidget* frameWidget() const;
    QWidget* keyTarget() const;

    std::unique_ptr<MainWindow> window;
    std::unique_ptr<CommandRecorder> recorder;
};

void KeysAndHelpTest::initTestCase() {
    useProgramResources();
}

void KeysAndHelpTest::init() {
    window = std::make_unique<MainWindow>(mainWindowResource);
    recorder = std::make_unique<CommandRecorder>();
    recorder->handleEventsFor(window.get());
    QWidget* frame = frameWidget();
    QVERIFY(frame);
    frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(frame));
}

void KeysAndHelpTest::cleanup() {
    recorder.reset();
    window.reset();
}

QWidget* KeysAndHelpTest::frameWidget() const {
    return frameWidgetOf(*window);
}

// Keys go where the user's keys go: to the widget with the focus, the text view.
QWidget* KeysAndHelpTest::keyTarget() const {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : frameWidget();
}

// A character with Alt or Ctrl, in either case (upper case with Shift held), and F3.
void KeysAndHelpTest::everyKeyIssuesItsCommand_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QChar>("character");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<unsigned long>("command");

    struct Letter {
        char letter;
        Qt::KeyboardModifier modifier;
        unsigned long command;
    };
    const Letter letters[] = {
        {'p', Qt::AltModifier, cmdPrint},
        {'r', Qt::AltModifier, cmdReload},
        {'r', Qt::ControlModifier, cmdReloadRaw},
        {'s', Qt::AltModifier, cmdSaveAs},
        {'s', Qt::ControlModifier, cmdSaveNoPrompt},
        {'f', Qt::AltModifier, cmdOpenFile},
        {'a', Qt::AltModifier, cmdAbout},
        {'x', Qt::AltModifier, cmdExit},
        {'w', Qt::AltModifier, cmdExitToWordProcessor},
        {'u', Qt::AltModifier, cmdUndo},
        {'p', Qt::ControlModifier, cmdConversionNote},
    };
    for (const Letter& l : letters) {
        const char* modifier = l.modifier == Qt::AltModifier ? "Alt" : "Ctrl";
        const char upper = char(l.letter - 'a' + 'A');
        QTest::addRow("%s+%c", modifier, l.letter)
            << int(Qt::Key_A + (l.letter - 'a')) << QChar(l.letter) << int(l.modifier) << l.command;
        QTest::addRow("%s+Shift+%c", modifier, upper)
            << int(Qt::Key_A + (l.letter - 'a')) << QChar(upper)
            << int(l.modifier | Qt::ShiftModifier) << l.command;
    }
    QTest::newRow("Ctrl+/") << int(Qt::Key_Slash) << QChar('/') << int(Qt::ControlModifier)
                            << cmdSelectAll;
    QTest::newRow("Ctrl+backslash")
        << int(Qt::Key_Backslash) << QChar('\\') << int(Qt::ControlModifier) << cmdCtrlBackslash;
    QTest::newRow("F3") << int(Qt::Key_F3) << QChar() << int(Qt::NoModifier) << cmdExit;
}

void KeysAndHelpTest::everyKeyIssuesItsCommand() {
    QFETCH(int, key);
    QFETCH(QChar, character);
    QFETCH(int, modifiers);
    QFETCH(unsigned long, command);

    const QString text = character.isNull() ? QString() : QString(character);
    QTest::sendKeyEvent(QTest::Click, keyTarget(), Qt::Key(key), text,
                        Qt::KeyboardModifiers(modifiers));
    QCOMPARE(recorder->commands, std::vector<unsigned long>{command});
}

// The Edit menu shows the view's own keys for Cut, Copy and Paste; they are not commands.
void KeysAndHelpTest::menuKeysWithoutAcceleratorIssueNothing_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Insert") << int(Qt::Key_Insert) << int(Qt::ControlModifier);
    QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier);
    QTest::newRow("Alt+B") << int(Qt::Key_B) << int(Qt::AltModifier);
}

void KeysAndHelpTest::menuKeysWithoutAcceleratorIssueNothing() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QTest::keyClick(keyTarget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(recorder->commands, std::vector<unsigned long>{});
}

// Calls `visit` with every entry of the bar but the separators, walking the bar's actions
// alongside the menu resource.
void KeysAndHelpTest::forEachEntry(
    const std::function<void(QAction*, const IMenuItemResource&)>& visit) {
    const IResourceLibrary library(programResources());
    const IMenuResource* resource = library.menu(mainWindowResource);
    QMenuBar* bar = frameWidget()->findChild<QMenuBar*>();
    QVERIFY(bar);

    std::function<void(const QList<QAction*>&, const IMenuItemResource*, std::size_t)> walk =
        [&](const QList<QAction*>& actions, const IMenuItemResource* items, std::size_t count) {
            QCOMPARE(std::size_t(actions.size()), count);
            for (std::size_t i = 0; i < count; ++i) {
                QAction* action = actions.at(int(i));
                if (items[i].style == IMenuItemStyle::separator) {
                    QVERIFY(action->isSeparator());
                    continue;
                }
                visit(action, items[i]);
                if (items[i].childCount != 0) {
                    QVERIFY(action->menu());
                    walk(action->menu()->actions(), items[i].children, items[i].childCount);
                }
            }
        };
    walk(bar->actions(), resource->items, resource->itemCount);
}

// Disabled entries too: the File commands are disabled at start.
void KeysAndHelpTest::highlightedEntryShowsItsHelpLine() {
    const IResourceLibrary library(programResources());
    int entries = 0;
    forEachEntry([&](QAction* action, const IMenuItemResource& item) {
        action->hover();
        QCOMPARE(QByteArray(window->infoArea.text()), QByteArray(library.loadString(item.id)));
        ++entries;
    });
    QCOMPARE(entries, 44);
}

// Both Exit items issue 1030; the submenus issue nothing but the empty About entry, which
// stands on the bar as an entry of its own.
void KeysAndHelpTest::everyItemIssuesItsId() {
    std::vector<unsigned long> expected;
    forEachEntry([&](QAction* action, const IMenuItemResource& item) {
        if (item.style == IMenuItemStyle::submenu && item.childCount != 0)
            return;
        window->menuBar.enableItem(item.id, true);
        action->trigger();
        expected.push_back(item.id);
    });
    QCOMPARE(recorder->commands, expected);
    QCOMPARE(std::count(expected.begin(), expected.end(), cmdExit), 2);
    QCOMPARE(expected.back(), cmdAbout);
}

QTEST_MAIN(KeysAndHelpTest)
#include "keys_and_help_test.moc"
