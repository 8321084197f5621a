// A frame with the test menu bar, accelerators, information area and title: look-ups by
// id, no-dismiss items, accelerators whatever the items' state and wherever the focus
// is, the help line, the title rule, the menu-showing call and the frame geometry.
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "platform/base/iexception.h"
#include "platform/ui/icommand_handler.h"
#include "platform/ui/iframe_window.h"
#include "platform/ui/iinfo_area.h"
#include "platform/ui/imenu.h"
#include "platform/ui/imenu_handler.h"
#include "platform/ui/imulti_line_edit.h"
#include "platform/ui/ititle.h"
#include "platform/ui/private/window_widget.h"
#include "tests/platform/ui/test_frame.h"

namespace {

// Takes every command it is given and keeps the ids in order of arrival, so a test can check both
// which commands came and how many.
class RecordingCommands : public ICommandHandler {
  public:
    std::vector<unsigned long> ids;

  protected:
    bool command(ICommandEvent& event) override {
        ids.push_back(event.commandId());
        return true;
    }
};

// Keeps the id of each submenu about to show, and lets a test change that submenu at this moment
// through `onShow`, which may stay empty.
class MenuShowing : public IMenuHandler {
  public:
    std::vector<unsigned long> shown;
    std::function<void(ISubmenu&)> onShow;

  protected:
    bool menuShowing(IMenuEvent&, ISubmenu& submenu) override {
        shown.push_back(submenu.id());
        if (onShow)
            onShow(submenu);
        // False leaves the event open to others; this handler only watches.
        return false;
    }
};

// The cast is unchecked and relies on the frame's widget being a QMainWindow.
QMenuBar* barOf(IFrameWindow& frame) {
    return static_cast<QMainWindow*>(widgetOf(&frame))->menuBar();
}

// The top-level entry of the bar with that text (without mnemonic marks).
QAction* topEntry(QMenuBar* bar, const QString& text) {
    // Qt marks the mnemonic with '&', so "Fi&le" is compared as "File". The whole text must match,
    // and the result is null if no entry does.
    for (QAction* action : bar->actions())
        if (QString(action->text()).remove('&') == text)
            return action;
    return nullptr;
}

// Compares only the start, because an item's text may go on with a tab and its accelerator:
// "&Open\tALT+F" is found by "Open". The first match wins, so the given start must be unambiguous
// within the menu.
QAction* itemOf(QMenu* menu, const QString& textStart) {
    for (QAction* action : menu->actions())
        if (QString(action->text()).remove('&').startsWith(textStart))
            return action;
    return nullptr;
}

// The text must name an entry that has a submenu. popup returns at once, unlike exec, so the test
// goes on with the menu open; handlers for the showing of the submenu have run by then.
QMenu* openMenu(QMenuBar* bar, const QString& text) {
    QMenu* menu = topEntry(bar, text)->menu();
    menu->popup(QPoint(10, 10));
    return menu;
}

}  // namespace

// Each test gets a new frame with menu bar, text view, information area and two recording
// handlers. Tests change the menu through menuBar_ or act on the Qt widgets as a user would, then
// compare the other side: the QAction states, the recorded ids or the help line. Ids and texts
// come from the test resources, so a change there affects the expected values here.
class FrameMenuTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestFrame> window_;
    // This and the next two point into window_ and are valid only between init and cleanup.
    IFrameWindow* frame_ = nullptr;
    IMultiLineEdit* view_ = nullptr;
    IMenuBar* menuBar_ = nullptr;
    std::unique_ptr<IInfoArea> infoArea_;
    std::unique_ptr<RecordingCommands> commands_;
    std::unique_ptr<MenuShowing> showing_;

  private slots:
    void initTestCase() { test_resources::install(); }

    void init() {
        window_ = std::make_unique<TestFrame>();
        frame_ = &window_->frame;
        view_ = &window_->view;
        menuBar_ = &window_->menuBar;
        // The information area and the handlers attach to the frame, so the frame has to exist
        // before them.
        infoArea_ = std::make_unique<IInfoArea>(frame_);
        commands_ = std::make_unique<RecordingCommands>();
        showing_ = std::make_unique<MenuShowing>();
        commands_->handleEventsFor(frame_);
        showing_->handleEventsFor(frame_);
        // The accelerator test sends its keys to the view and needs the focus there. If this
        // fails, Qt Test does not run the test function.
        QVERIFY(window_->showWithFocusInView());
    }

    void cleanup() {
        // A failed check returns from the middle of a test and may leave menus open. An open popup
        // would take the mouse and keys of the next test.
        for (QWidget* popup : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(popup))
                popup->hide();
        // Handlers and information area go before the frame they are attached to.
        showing_.reset();
        commands_.reset();
        infoArea_.reset();
        window_.reset();
    }

    // Depth first, each entry before its submenu: 1030 finds the File menu's item,
    // not the top-level Exit submenu that comes later, nor the item inside it.
    void lookupByIdFindsTheFirstEntryInMenuOrder() {
        // Three entries have to be told apart by their QActions, since the menu bar's own look-up
        // by id reaches only the first of them.
        QMenuBar* bar = barOf(*frame_);
        QAction* fileExit = itemOf(topEntry(bar, "File")->menu(), "File Exit");
        QAction* topExit = topEntry(bar, "Exit");
        QAction* innerExit = itemOf(topExit->menu(), "Inner Exit");
        // itemText gives the text as the resource spells it, with '~' for the mnemonic, and not
        // Qt's '&' form.
        QCOMPARE(QByteArray(menuBar_->itemText(1030).c_str()), QByteArray("File E~xit\tALT+X"));
        // Disabling by id must change just the entry found first; the other two stay enabled.
        menuBar_->disableItem(1030);
        QVERIFY(!fileExit->isEnabled());
        QVERIFY(topExit->isEnabled());
        QVERIFY(innerExit->isEnabled());
        QVERIFY(!menuBar_->isItemEnabled(1030));
        // Checking follows the same look-up, and works on an item that is disabled.
        menuBar_->checkItem(1030);
        QVERIFY(fileExit->isChecked());
        QVERIFY(!innerExit->isChecked());
        menuBar_->enableItem(1030);
        QVERIFY(fileExit->isEnabled());
    }

    void itemsInNestedSubmenusAndUnknownIds() {
        // Item 1024 lies in a nested submenu, so the search has to go below the first level.
        QVERIFY(!menuBar_->isItemChecked(1024));
        menuBar_->checkItem(1024);
        // The second call shows that checkItem sets the mark and does not toggle it.
        menuBar_->checkItem(1024);
        QVERIFY(menuBar_->isItemChecked(1024));
        menuBar_->uncheckItem(1024);
        QVERIFY(!menuBar_->isItemChecked(1024));
        // Changing an unknown id does nothing and throws nothing, and both queries answer false
        // for it.
        menuBar_->checkItem(4711);
        menuBar_->disableItem(4711);
        QVERIFY(!menuBar_->isItemChecked(4711));
        QVERIFY(!menuBar_->isItemEnabled(4711));
    }

    // A disabled group keeps its items' own states and hides them from the user.
    void disablingAGroupKeepsItsItemsStates() {
        QMenuBar* bar = barOf(*frame_);
        // The item is disabled before its group, so it has a state of its own that enabling the
        // group must not wipe out.
        menuBar_->disableItem(1001);
        menuBar_->disableItem(1000);
        QVERIFY(!topEntry(bar, "File")->isEnabled());
        menuBar_->enableItem(1000);
        QVERIFY(topEntry(bar, "File")->isEnabled());
        QVERIFY(!menuBar_->isItemEnabled(1001));
        // Item 1030 is in the same group and was never disabled itself, so it is enabled again
        // along with the group.
        QVERIFY(menuBar_->isItemEnabled(1030));
    }

    void menuTextsShowMnemonicAndAcceleratorText() {
        QMenuBar* bar = barOf(*frame_);
        QCOMPARE(topEntry(bar, "File")->text(), QString("Fi&le"));
        QCOMPARE(itemOf(topEntry(bar, "File")->menu(), "Open")->text(), QString("&Open\tALT+F"));
        // A literal ampersand is doubled for Qt; a single one would be taken as a mnemonic mark.
        QCOMPARE(itemOf(topEntry(bar, "Options")->menu(), "Save")->text(), QString("Save && Go"));
        QVERIFY(topEntry(bar, "File")->menu()->actions().at(1)->isSeparator());
    }

    // Both kinds of item are chosen by mouse and by Enter, because a QMenu handles the two in
    // different event functions and closes itself in both.
    void choosingItems_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("no-dismiss, mouse") << "Stay Open A" << true << false;
        QTest::newRow("plain, mouse") << "Closes" << false << false;
        QTest::newRow("no-dismiss, Enter") << "Stay Open A" << true << true;
        QTest::newRow("plain, Enter") << "Closes" << false << true;
    }
    void choosingItems() {
        QFETCH(QString, item);
        QFETCH(bool, staysOpen);
        QFETCH(bool, byKey);
        // The parent menu is opened first and the nested one is then popped up directly, which
        // avoids the delay of opening it by hovering.
        QMenu* options = openMenu(barOf(*frame_), "Options");
        QMenu* settings = itemOf(options, "Settings")->menu();
        settings->popup(QPoint(40, 40));
        // The click position comes from the item's geometry, so the menu has to be on the screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(settings));
        QAction* action = itemOf(settings, item);
        const auto choose = [&] {
            if (byKey) {
                // Enter chooses the active entry, so the item is made active beforehand.
                settings->setActiveAction(action);
                QTest::keyClick(settings, Qt::Key_Return);
            } else {
                QTest::mouseClick(settings, Qt::LeftButton, {},
                                  settings->actionGeometry(action).center());
            }
        };
        choose();
        // The expected id follows from the row: "Stay Open A" gives 1023 and "Closes" gives 1021,
        // once each.
        QCOMPARE(commands_->ids, std::vector<unsigned long>{staysOpen ? 1023ul : 1021ul});
        QCOMPARE(settings->isVisible(), staysOpen);
        if (staysOpen) {
            // A menu that merely looks open is not enough: a second choice must issue the command
            // again.
            choose();
            QCOMPARE(commands_->ids.size(), std::size_t{2});
        }
    }

    // Choosing an item does not move its check mark: the program's command does.
    void choosingKeepsTheCheckMark() {
        QMenu* settings = itemOf(openMenu(barOf(*frame_), "Options"), "Settings")->menu();
        settings->popup(QPoint(40, 40));
        QVERIFY(QTest::qWaitForWindowExposed(settings));
        // A checkable QAction flips its mark when triggered. Starting from a checked item shows
        // that the mark is held or put back.
        menuBar_->checkItem(1023);
        QAction* action = itemOf(settings, "Stay Open A");
        QTest::mouseClick(settings, Qt::LeftButton, {}, settings->actionGeometry(action).center());
        QVERIFY(menuBar_->isItemChecked(1023));
        QVERIFY(action->isChecked());
        QAction* closes = itemOf(settings, "Closes");
        // The opposite case: an unchecked item must not become checked. trigger() chooses it
        // without a click.
        closes->trigger();
        QVERIFY(!menuBar_->isItemChecked(1021));
        QVERIFY(!closes->isChecked());
    }

    void theEmptySubmenuIssuesItsId() {
        // About has a submenu without items, so there is nothing to open, and choosing the entry
        // issues the submenu's own id as a command.
        topEntry(barOf(*frame_), "About")->trigger();
        QCOMPARE(commands_->ids, std::vector<unsigned long>{1040});
    }

    void accelerators_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("command");  // 0: none
        // Letter accelerators ignore case: Alt+x and Alt+Shift+X both give 1030.
        QTest::newRow("Alt+x") << int(Qt::Key_X) << int(Qt::AltModifier) << 1030;
        QTest::newRow("Alt+X") << int(Qt::Key_X) << int(Qt::AltModifier | Qt::ShiftModifier)
                               << 1030;
        // One command can have several accelerators; F3 gives 1030 as well.
        QTest::newRow("F3") << int(Qt::Key_F3) << 0 << 1030;
        QTest::newRow("Alt+f") << int(Qt::Key_F) << int(Qt::AltModifier) << 1001;
        // Alt+A is also the mnemonic of a top-level entry. The accelerator must win, giving 1040
        // and opening no menu.
        QTest::newRow("Alt+a over the mnemonic") << int(Qt::Key_A) << int(Qt::AltModifier) << 1040;
        QTest::newRow("Ctrl+p") << int(Qt::Key_P) << int(Qt::ControlModifier) << 1065;
        QTest::newRow("Ctrl+/") << int(Qt::Key_Slash) << int(Qt::ControlModifier) << 1014;
        QTest::newRow("Ctrl+backslash")
            << int(Qt::Key_Backslash) << int(Qt::ControlModifier) << 1015;
        // The modifiers must match: X is an accelerator with Alt but not with Ctrl, and F3 not
        // with Shift.
        QTest::newRow("Ctrl+x is not one") << int(Qt::Key_X) << int(Qt::ControlModifier) << 0;
        QTest::newRow("Shift+F3 is not one") << int(Qt::Key_F3) << int(Qt::ShiftModifier) << 0;
        QTest::newRow("plain x is typed") << int(Qt::Key_X) << 0 << 0;
    }
    // Sent to the focused text view, with every menu item of those commands disabled.
    void accelerators() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, command);
        // Id 1000 disables the whole File group in addition to the single items. Accelerators
        // still issue their commands, whatever state the menu shows.
        for (unsigned long id : {1000ul, 1001ul, 1030ul, 1040ul}) menuBar_->disableItem(id);
        QWidget* viewWidget = widgetOf(view_);
        // Keys must arrive through the focused view, which could otherwise take them as typed text
        // before the frame sees them.
        QCOMPARE(QApplication::focusWidget(), viewWidget);
        QTest::keyClick(viewWidget, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        if (command == 0)
            QVERIFY(commands_->ids.empty());
        else
            QCOMPARE(commands_->ids,
                     std::vector<unsigned long>{static_cast<unsigned long>(command)});
        // Only the plain x row types a character, so the length is 1 there and 0 in the other
        // rows. An accelerator that also reached the view as text would fail here.
        QCOMPARE(view_->textLength(), key == Qt::Key_X && modifiers == 0 ? 1ul : 0ul);
        // An open popup would mean that the key had acted as a menu mnemonic too.
        QVERIFY(!QApplication::activePopupWidget());
    }

    void infoAreaShowsTheHighlightedEntrysHelp_data() {
        QTest::addColumn<bool>("disabled");
        QTest::newRow("enabled") << false;
        QTest::newRow("disabled") << true;
    }
    void infoAreaShowsTheHighlightedEntrysHelp() {
        QFETCH(bool, disabled);
        if (disabled)
            menuBar_->disableItem(1001);
        QMenu* file = openMenu(barOf(*frame_), "File");
        QVERIFY(QTest::qWaitForWindowExposed(file));
        QAction* open = itemOf(file, "Open");
        // The first move ends one pixel below the centre, so the second is a real movement over
        // the entry even if the pointer was already resting there.
        QTest::mouseMove(file, file->actionGeometry(open).center() + QPoint(0, 1));
        QTest::mouseMove(file, file->actionGeometry(open).center());
        // The highlight made by the mouse may need the event loop, hence the retry. The later
        // steps use setActiveAction, which takes effect at once and is compared directly.
        QTRY_COMPARE(QByteArray(infoArea_->text().c_str()), QByteArray(" Open help"));
        file->setActiveAction(itemOf(file, "File Exit"));
        QCOMPARE(QByteArray(infoArea_->text().c_str()), QByteArray(" Exit help"));
        // An entry without a help string shows nothing.
        QMenu* options = openMenu(barOf(*frame_), "Options");
        // The File menu's help is still on display at this point, so an entry without help has to
        // clear the line and not merely leave it alone.
        options->setActiveAction(itemOf(options, "Save"));
        QCOMPARE(QByteArray(infoArea_->text().c_str()), QByteArray(""));
        options->setActiveAction(itemOf(options, "Settings"));
        QCOMPARE(QByteArray(infoArea_->text().c_str()), QByteArray(""));
        // Both menus are open; highlighting an entry in the first one again must bring its help
        // back.
        file->setActiveAction(itemOf(file, "File Exit"));
        QCOMPARE(QByteArray(infoArea_->text().c_str()), QByteArray(" Exit help"));
        options->hide();
        file->hide();
        // With both menus hidden, no entry is highlighted and the line is empty again.
        QCOMPARE(QByteArray(infoArea_->text().c_str()), QByteArray(""));
    }

    // Moving through a menu by key stops on disabled entries too, and shows their help.
    void keyboardReachesDisabledEntries() {
        // Some styles make QMenu skip disabled entries on the arrow keys. Here one press of Down
        // from "File Exit" must land on the disabled "Open".
        menuBar_->disableItem(1001);
        QMenu* file = openMenu(barOf(*frame_), "File");
        QVERIFY(QTest::qWaitForWindowExposed(file));
        file->setActiveAction(itemOf(file, "File Exit"));
        QTest::keyClick(file, Qt::Key_Down);
        QCOMPARE(file->activeAction(), itemOf(file, "Open"));
        QCOMPARE(QByteArray(infoArea_->text().c_str()), QByteArray(" Open help"));
        // Reaching a disabled entry does not make it usable: Enter on it issues no command.
        QTest::keyClick(file, Qt::Key_Return);
        QVERIFY(commands_->ids.empty());
    }

    void menuHandlersAreToldBeforeASubmenuShows() {
        // The item is disabled from inside the callback, the way a program brings its menu up to
        // date just before the user sees it.
        showing_->onShow = [](ISubmenu& submenu) {
            if (submenu.id() == 1000)
                submenu.disableItem(1001);
        };
        QMenu* file = openMenu(barOf(*frame_), "File");
        // One call for one opened menu; nested submenus are not reported until they open
        // themselves.
        QCOMPARE(showing_->shown, std::vector<unsigned long>{1000});
        QVERIFY(!itemOf(file, "Open")->isEnabled());
        // A change made through the ISubmenu is seen by the menu bar too, since both work on the
        // same item.
        QVERIFY(!menuBar_->isItemEnabled(1001));
    }

    void titleJoinsObjectAndViewText_data() {
        QTest::addColumn<QByteArray>("objectText");
        QTest::addColumn<QByteArray>("viewText");
        QTest::addColumn<QString>("shown");
        QTest::newRow("both") << QByteArray("file.htm") << QByteArray("Delacer")
                              << "file.htm - Delacer";
        // With one part empty the separator is left out as well, so no " - " stands alone at
        // either end.
        QTest::newRow("object only") << QByteArray("file.htm") << QByteArray() << "file.htm";
        QTest::newRow("view only") << QByteArray() << QByteArray("Delacer") << "Delacer";
        QTest::newRow("neither") << QByteArray() << QByteArray() << "";
        // The file name as the file system spells it; the view text in the code page.
        QTest::newRow("UTF-8 file name") << QByteArray("caf\xc3\xa9.htm") << QByteArray("caf\x82")
                                         << QString::fromUtf8("caf\u00e9.htm - caf\u00e9");
        // A lone 0xe9 cannot be decoded as UTF-8, so the window shows the replacement character
        // U+FFFD in its place.
        QTest::newRow("file name not in UTF-8")
            << QByteArray("caf\xe9.htm") << QByteArray() << QString::fromUtf8("caf\ufffd.htm");
    }
    void titleJoinsObjectAndViewText() {
        QFETCH(QByteArray, objectText);
        QFETCH(QByteArray, viewText);
        QFETCH(QString, shown);
        // The title starts with the object text from string resource 100, and the setters below
        // replace both parts.
        ITitle title(frame_, IResourceId(100));
        QCOMPARE(widgetOf(frame_)->windowTitle(), QString("Object"));
        title.setObjectText(objectText.constData());
        title.setViewText(viewText.constData());
        QCOMPARE(widgetOf(frame_)->windowTitle(), shown);
        // titleText returns the bytes as they were set, not the decoded window title. In the UTF-8
        // row the result therefore holds c3 a9 from the file name and 82 from the view text side
        // by side. If a part is empty, plain joining gives the other part alone.
        QCOMPARE(QByteArray(frame_->titleText().c_str()), objectText.isEmpty() || viewText.isEmpty()
                                                              ? objectText + viewText
                                                              : objectText + " - " + viewText);
    }

    void titleViewTextFromAResource() {
        ITitle title(frame_, IResourceId(100), IResourceId(2002));
        QCOMPARE(QByteArray(title.text().c_str()), QByteArray("Object - View"));
        // Resource id 0 stands for no text: the view part goes, and the separator with it.
        title.setViewText(IResourceId(0));
        QCOMPARE(QByteArray(title.text().c_str()), QByteArray("Object"));
        // Any other id has to exist; an unknown one throws instead of clearing the text.
        QVERIFY_THROWS_EXCEPTION(IAccessError, title.setViewText(IResourceId(9999)));
    }

    // Position: the lower-left corner, y upward from the bottom of the desktop.
    void geometryInDesktopCoordinates() {
        QWidget* widget = widgetOf(frame_);
        // Qt measures y downward from the top, so the desktop height is needed to convert between
        // the two systems.
        const int desktopHeight = QGuiApplication::primaryScreen()->geometry().height();
        frame_->sizeTo(ISize(300, 200));
        frame_->moveTo(IPoint(40, 50));
        QCOMPARE(frame_->size(), ISize(300, 200));
        QCOMPARE(frame_->position(), IPoint(40, 50));
        QCOMPARE(widget->frameGeometry().left(), 40);
        // On a desktop 768 high, a frame 200 high at y 50 has its top at 768 - 50 - 200 = 518.
        QCOMPARE(widget->frameGeometry().top(),
                 desktopHeight - 50 - widget->frameGeometry().height());
        // Resizing keeps the lower-left corner.
        frame_->sizeTo(ISize(320, 260));
        // The frame grew by 60, so its top edge must move up by 60 for the lower-left corner to
        // stay. Qt's own resize keeps the upper-left corner and would lower the position to -10.
        QCOMPARE(frame_->position(), IPoint(40, 50));
        QCOMPARE(frame_->size(), ISize(320, 260));
    }

    void iconAndMissingResources() {
        frame_->setIcon(IResourceId(test_resources::frameId));
        QVERIFY(!widgetOf(frame_)->windowIcon().isNull());
        // Unlike unknown item ids, which are ignored, a missing icon or menu resource throws.
        QVERIFY_THROWS_EXCEPTION(IAccessError, frame_->setIcon(IResourceId(4711)));
        QVERIFY_THROWS_EXCEPTION(IAccessError, IMenuBar(IResourceId(4711), frame_));
    }

    void menuColoursAndFont() {
        // Read before any colour is set, because the reset below has to bring back this value.
        const IColor systemHilite = menuBar_->hiliteBackgroundColor();
        menuBar_->setHiliteBackgroundColor(IColor(9, 8, 7));
        menuBar_->setDisabledForegroundColor(IColor(1, 1, 1));
        menuBar_->setBackgroundColor(IColor(200, 201, 202));
        QCOMPARE(menuBar_->hiliteBackgroundColor(), IColor(9, 8, 7));
        QCOMPARE(menuBar_->disabledForegroundColor(), IColor(1, 1, 1));
        QCOMPARE(menuBar_->backgroundColor(), IColor(200, 201, 202));
        // The getters alone would pass if the colours were just stored. The palettes of a submenu
        // and of the bar show that they reach the widgets.
        QMenu* file = topEntry(barOf(*frame_), "File")->menu();
        QCOMPARE(file->palette().color(QPalette::Highlight), QColor(9, 8, 7));
        QCOMPARE(barOf(*frame_)->palette().color(QPalette::Window), QColor(200, 201, 202));
        menuBar_->resetHiliteBackgroundColor();
        QCOMPARE(menuBar_->hiliteBackgroundColor(), systemHilite);
        // Resetting the highlight background leaves the other colours as they were set.
        QCOMPARE(menuBar_->disabledForegroundColor(), IColor(1, 1, 1));
        menuBar_->setFont(IFont("DejaVu Serif", 15));
        QCOMPARE(file->font().family(), QString("DejaVu Serif"));
        // An IFont built from the menu bar reads back the font in use there.
        QCOMPARE(IFont(menuBar_).pointSize(), 15ul);
    }

    // Each of the six colours resets alone: the others stay as they were set.
    void eachMenuColourResetsAlone_data() {
        QTest::addColumn<int>("reset");
        // The order must be that of `colours` in the test below, since a row passes only its
        // index. Row 3, "disabled foreground", resets colours[3].
        const char* names[] = {"highlight background", "highlight foreground",
                               "disabled background",  "disabled foreground",
                               "background",           "foreground"};
        for (int i = 0; i < 6; ++i) QTest::newRow(names[i]) << i;
    }
    void eachMenuColourResetsAlone() {
        QFETCH(int, reset);
        // The six colours are used through the base class IMenu.
        IMenu& menu = *menuBar_;
        // Bundles the three calls of one colour, so that the same loop can treat all six alike.
        struct Colour {
            std::function<void(const IColor&)> set;
            std::function<void()> reset;
            std::function<IColor()> get;
        };
        const Colour colours[] = {
            {[&](const IColor& c) { menu.setHiliteBackgroundColor(c); },
             [&] { menu.resetHiliteBackgroundColor(); },
             [&] { return menu.hiliteBackgroundColor(); }},
            {[&](const IColor& c) { menu.setHiliteForegroundColor(c); },
             [&] { menu.resetHiliteForegroundColor(); },
             [&] { return menu.hiliteForegroundColor(); }},
            {[&](const IColor& c) { menu.setDisabledBackgroundColor(c); },
             [&] { menu.resetDisabledBackgroundColor(); },
             [&] { return menu.disabledBackgroundColor(); }},
            {[&](const IColor& c) { menu.setDisabledForegroundColor(c); },
             [&] { menu.resetDisabledForegroundColor(); },
             [&] { return menu.disabledForegroundColor(); }},
            {[&](const IColor& c) { menu.setBackgroundColor(c); },
             [&] { menu.resetBackgroundColor(); }, [&] { return menu.backgroundColor(); }},
            {[&](const IColor& c) { menu.setForegroundColor(c); },
             [&] { menu.resetForegroundColor(); }, [&] { return menu.foregroundColor(); }},
        };
        // Gives each index a colour of its own, for example (21, 22, 23) for 2, so a setter that
        // writes to a neighbour's colour is noticed.
        const auto setColour = [](int i) { return IColor(10 * i + 1, 10 * i + 2, 10 * i + 3); };
        // The system colour has to be taken before the loop sets all six.
        const IColor system = colours[reset].get();
        for (int i = 0; i < 6; ++i) colours[i].set(setColour(i));
        colours[reset].reset();
        // Only the reset index may show the system colour. With reset = 4, index 4 must equal
        // `system` and index 5 must still be (51, 52, 53). The index is printed on failure to name
        // the colour concerned.
        for (int i = 0; i < 6; ++i)
            QVERIFY2(colours[i].get() == (i == reset ? system : setColour(i)),
                     qPrintable(QString::number(i)));
    }
};

QTEST_MAIN(FrameMenuTest)
#include "frame_menu_test.moc"
