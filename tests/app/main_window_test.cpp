/*
 * The tests put the program's option variables and menu marks into a known state, send commands to
 * a real `MainWindow` or open its menus, and compare variables, marks and enabled states
 * afterwards. The options are global integers that the window reads while it is built, so a test
 * that wants them to shape the menus sets them before `build()`, and one that wants mark and
 * variable to disagree changes them after it. `init` and `cleanup` bring the globals back to their
 * defaults around each row. The last tests call `setMenusEnabled`, once from the GUI thread and
 * once from a worker that needs the event loop to run.
 */
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <memory>
#include <thread>

#include "app/globals.h"
#include "app/program_entry.h"
#include "app/set_menus_enabled.h"
#include "resources/resource_ids.h"
#include "tests/app/frame_widget.h"

// The main window on the real widgets: its state after the constructor, the option
// commands with their check marks, the Edit menu update and the switching of the menu
// groups.

namespace {

// `flag` points at the program's own variable, so writing through the table changes the option
// itself.
struct FlagSetting {
    int* flag;
    unsigned long item;
};

// Every single option flag with its item.
const FlagSetting optionFlags[] = {
    {&idleFlag, cmdIdlePriority},  {&QUOTES, cmdTranslateQuotes},   {&HTTP, cmdOnlyHttp},
    {&NoBR, cmdIgnoreBreaks},      {&NoNL, cmdIgnoreLineEnds},      {&UseLoadDir, cmdUseLoadPath},
    {&UseSaveDir, cmdUseSavePath}, {&AddUrl, cmdAddUrls},           {&MixUrl, cmdLeaveUrls},
    {&SaveTemp, cmdUseTmp2File},   {&ToClipboard, cmdUseClipboard},
};

// The options of the table default to 0. `UseUnderscore` is the exception with 1, and has two menu
// items instead of one, so it is handled apart.
void resetFlags() {
    for (const FlagSetting& option : optionFlags) *option.flag = 0;
    UseUnderscore = 1;
    conversionBusy = 0;
}

// The two space items share one variable: 0 stands for leaving spaces, 1 for replacing them. An
// item without a variable gives null, and callers dereference the result at once, so they may pass
// option items alone.
int* flagOf(unsigned long item) {
    if (item == cmdLeaveSpaces || item == cmdReplaceSpaces)
        return &UseUnderscore;
    for (const FlagSetting& option : optionFlags)
        if (option.item == item)
            return &option.flag[0];
    return nullptr;
}

}  // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsWithTitleAndFileCommandsDisabled();
    void checkMarksAtStartFollowTheFlags_data();
    void checkMarksAtStartFollowTheFlags();
    void singleOptionToggles_data();
    void singleOptionToggles();
    void ignoreBreaksAndIgnoreLineEndsExcludeEachOther_data();
    void ignoreBreaksAndIgnoreLineEndsExcludeEachOther();
    void spaceItemsSwitchTheSetting_data();
    void spaceItemsSwitchTheSetting();
    void commandsWithoutActionAreNotHandled_data();
    void commandsWithoutActionAreNotHandled();
    void editMenuFollowsSelectionAndClipboard_data();
    void editMenuFollowsSelectionAndClipboard();
    void otherMenusAreNotUpdatedOnShowing();
    void setMenusEnabledSwitchesTheGroupsAndFileCommands();
    void setMenusEnabledFromAWorker();

  private:
    void build();
    bool send(unsigned long id);
    QWidget* frameWidget() const;
    QAction* topLevelAction(int position) const;
    void openMenu(int position);

    std::unique_ptr<MainWindow> window;
};

void MainWindowTest::initTestCase() {
    useProgramResources();
}

// The window is not built here, because many tests must set the options first.
void MainWindowTest::init() {
    resetFlags();
}

// A failed check leaves its test function early, so the globals are put back here and not at the
// end of each test.
void MainWindowTest::cleanup() {
    window.reset();
    resetFlags();
}

// Call it after the options are set: the marks are taken from them during construction, and a
// later change to a variable does not move its mark.
void MainWindowTest::build() {
    window = std::make_unique<MainWindow>(mainWindowResource);
}

// Hands the command straight to the window, without a menu action or key in between. The result
// tells whether the window handled it.
bool MainWindowTest::send(unsigned long id) {
    ICommandEvent event(window.get(), id);
    return window->command(event);
}

void MainWindowTest::startsWithTitleAndFileCommandsDisabled() {
    build();
    QVERIFY(window->isVisible());
    QCOMPARE(QByteArray(window->titleText()),
             QByteArray(" Delacer version 1.20 - turns saved web pages into plain text"));
    QCOMPARE(window->id(), mainWindowResource);
    QCOMPARE(window->view.id(), viewWindowId);
    // QCOMPARE wants the same type on both sides, hence the cast to the base class.
    QCOMPARE(window->client(), static_cast<IWindow*>(&window->view));
    QCOMPARE(QByteArray(window->view.text()), QByteArray());
    QCOMPARE(window->currentFile.length(), std::size_t(0));
    // Building the window also registers its reporter as the exception function shared by all
    // `IWindow` objects.
    QCOMPARE(IWindow::exceptionFunction(),
             static_cast<IWindowExceptionFn*>(&window->exceptionReporter));
    // With no file loaded there is nothing to reload, save or print. Opening a file and leaving
    // the program must be possible all the same.
    for (unsigned long item : {cmdReloadRaw, cmdReload, cmdSaveAs, cmdSaveNoPrompt, cmdPrint})
        QVERIFY2(!window->menuBar.isItemEnabled(item), qPrintable(QString::number(item)));
    for (unsigned long item : {cmdFileMenu, cmdOpenFile, cmdExit, cmdEditMenu, cmdSelectAll})
        QVERIFY2(window->menuBar.isItemEnabled(item), qPrintable(QString::number(item)));
    // Word wrap has no variable in `optionFlags`; its mark must agree with the view's own state.
    QVERIFY(window->menuBar.isItemChecked(cmdWordWrap));
    QVERIFY(window->view.isWordWrap());
    const QIcon icon = frameWidget()->windowIcon();
    QVERIFY(!icon.isNull());
    // `value(0)` gives an invalid size for an empty list, so an icon without sizes fails the
    // comparison instead of reading past the end.
    QCOMPARE(icon.availableSizes().value(0), QSize(32, 32));
}

// Which flags are on before the window is built, and which items carry a mark after.
void MainWindowTest::checkMarksAtStartFollowTheFlags_data() {
    QTest::addColumn<QList<unsigned long>>("flagsOn");
    QTest::addColumn<int>("underscore");
    QTest::addColumn<QList<unsigned long>>("checked");

    using L = QList<unsigned long>;
    // `cmdWordWrap` is expected in each row because no option variable controls it.
    QTest::newRow("defaults") << L{} << 1 << L{cmdWordWrap, cmdReplaceSpaces};
    QTest::newRow("underscore 0") << L{} << 0 << L{cmdWordWrap, cmdLeaveSpaces};
    QTest::newRow("underscore 7 counts as on") << L{} << 7 << L{cmdWordWrap, cmdReplaceSpaces};
    // Both ignore items are marked here: the constructor shows the variables as they are, and the
    // rule that one excludes the other applies to commands.
    QTest::newRow("every flag on")
        << L{cmdIdlePriority,   cmdTranslateQuotes, cmdOnlyHttp,    cmdIgnoreBreaks,
             cmdIgnoreLineEnds, cmdUseLoadPath,     cmdUseSavePath, cmdAddUrls,
             cmdLeaveUrls,      cmdUseTmp2File,     cmdUseClipboard}
        << 1
        << L{cmdWordWrap,       cmdIdlePriority, cmdTranslateQuotes, cmdOnlyHttp, cmdIgnoreBreaks,
             cmdIgnoreLineEnds, cmdUseLoadPath,  cmdUseSavePath,     cmdAddUrls,  cmdLeaveUrls,
             cmdUseTmp2File,    cmdUseClipboard, cmdReplaceSpaces};
    QTest::newRow("some flags, no underscore")
        << L{cmdOnlyHttp, cmdUseTmp2File} << 0
        << L{cmdWordWrap, cmdOnlyHttp, cmdUseTmp2File, cmdLeaveSpaces};
}

void MainWindowTest::checkMarksAtStartFollowTheFlags() {
    QFETCH(QList<unsigned long>, flagsOn);
    QFETCH(int, underscore);
    QFETCH(QList<unsigned long>, checked);

    for (unsigned long item : flagsOn) *flagOf(item) = 1;
    UseUnderscore = underscore;
    build();

    const QList<unsigned long> everyMarkable = {
        cmdWordWrap,       cmdIdlePriority, cmdTranslateQuotes, cmdOnlyHttp,   cmdIgnoreBreaks,
        cmdIgnoreLineEnds, cmdUseLoadPath,  cmdUseSavePath,     cmdAddUrls,    cmdLeaveUrls,
        cmdUseTmp2File,    cmdUseClipboard, cmdReplaceSpaces,   cmdLeaveSpaces};
    // Compares marked and unmarked items alike, so a mark too many fails as surely as a missing
    // one.
    for (unsigned long item : everyMarkable)
        QVERIFY2(window->menuBar.isItemChecked(item) == checked.contains(item),
                 qPrintable(QString::number(item)));
}

// {mark before, command, flag and mark after}: the flag follows the mark the item had.
void MainWindowTest::singleOptionToggles_data() {
    QTest::addColumn<unsigned long>("item");
    QTest::addColumn<bool>("checkedBefore");
    QTest::addColumn<int>("flagBefore");
    QTest::addColumn<int>("flagAfter");

    for (const FlagSetting& option : optionFlags) {
        if (option.item == cmdIgnoreBreaks || option.item == cmdIgnoreLineEnds)
            continue;  // the exclusive pair has its own table
        const QByteArray name = QByteArray::number(qulonglong(option.item));
        // The item's number starts the row name, which keeps the names apart although each option
        // adds the same four rows.
        QTest::newRow(name + " on") << option.item << false << 0 << 1;
        QTest::newRow(name + " off") << option.item << true << 1 << 0;
        // A profile may hold any integer; the mark decides, not the value.
        QTest::newRow(name + " marked, flag 0") << option.item << true << 0 << 0;
        QTest::newRow(name + " unmarked, flag 5") << option.item << false << 5 << 1;
    }
}

void MainWindowTest::singleOptionToggles() {
    QFETCH(unsigned long, item);
    QFETCH(bool, checkedBefore);
    QFETCH(int, flagBefore);
    QFETCH(int, flagAfter);

    build();
    // Mark and variable are set separately, after the window is built, so that a row can make them
    // contradict each other.
    window->menuBar.checkItem(item, checkedBefore);
    *flagOf(item) = flagBefore;

    QVERIFY(send(item));
    QCOMPARE(*flagOf(item), flagAfter);
    QCOMPARE(window->menuBar.isItemChecked(item), flagAfter == 1);

    // After the first command mark and variable agree, so the second one must reverse both. In the
    // row "marked, flag 0" the variable goes 0, 0, 1 and the mark on, off, on. `1 - flagAfter`
    // works because the expected values are just 0 and 1.
    QVERIFY(send(item));
    QCOMPARE(*flagOf(item), 1 - flagAfter);
    QCOMPARE(window->menuBar.isItemChecked(item), flagAfter == 0);
}

// {marks and flags of 1063 and 1064 before, command, after}; both on is reachable only
// through the profile.
void MainWindowTest::ignoreBreaksAndIgnoreLineEndsExcludeEachOther_data() {
    QTest::addColumn<bool>("breaksBefore");
    QTest::addColumn<bool>("lineEndsBefore");
    QTest::addColumn<unsigned long>("item");
    QTest::addColumn<bool>("breaksAfter");
    QTest::addColumn<bool>("lineEndsAfter");

    const unsigned long breaks = cmdIgnoreBreaks, lineEnds = cmdIgnoreLineEnds;
    QTest::newRow("breaks on alone") << false << false << breaks << true << false;
    // Switching one item on clears the other, mark and variable alike.
    QTest::newRow("breaks on clears line ends") << false << true << breaks << true << false;
    QTest::newRow("breaks off") << true << false << breaks << false << false;
    // Switching one off touches that one alone: from both on, choosing breaks leaves line ends on.
    QTest::newRow("breaks off of both") << true << true << breaks << false << true;
    QTest::newRow("line ends on alone") << false << false << lineEnds << false << true;
    QTest::newRow("line ends on clears breaks") << true << false << lineEnds << false << true;
    QTest::newRow("line ends off") << false << true << lineEnds << false << false;
    QTest::newRow("line ends off of both") << true << true << lineEnds << true << false;
}

void MainWindowTest::ignoreBreaksAndIgnoreLineEndsExcludeEachOther() {
    QFETCH(bool, breaksBefore);
    QFETCH(bool, lineEndsBefore);
    QFETCH(unsigned long, item);
    QFETCH(bool, breaksAfter);
    QFETCH(bool, lineEndsAfter);

    // Set before building, so that the marks come from the variables; this also produces the state
    // with both on. The two comparisons below confirm the start before the command is sent.
    NoBR = breaksBefore;
    NoNL = lineEndsBefore;
    build();
    QCOMPARE(window->menuBar.isItemChecked(cmdIgnoreBreaks), breaksBefore);
    QCOMPARE(window->menuBar.isItemChecked(cmdIgnoreLineEnds), lineEndsBefore);

    QVERIFY(send(item));
    QCOMPARE(NoBR, int(breaksAfter));
    QCOMPARE(NoNL, int(lineEndsAfter));
    QCOMPARE(window->menuBar.isItemChecked(cmdIgnoreBreaks), breaksAfter);
    QCOMPARE(window->menuBar.isItemChecked(cmdIgnoreLineEnds), lineEndsAfter);
}

// Each choice decides by the chosen item's own mark, so choosing the checked item
// switches as well.
void MainWindowTest::spaceItemsSwitchTheSetting_data() {
    QTest::addColumn<bool>("leaveBefore");
    QTest::addColumn<bool>("replaceBefore");
    QTest::addColumn<unsigned long>("item");
    QTest::addColumn<int>("underscoreAfter");

    // An unmarked item applies its own setting and a marked one the opposite. Leave gives 0 when
    // unmarked and 1 when marked; replace gives 1 when unmarked and 0 when marked.
    QTest::newRow("leave, from replace") << false << true << cmdLeaveSpaces << 0;
    QTest::newRow("leave, already leaving") << true << false << cmdLeaveSpaces << 1;
    QTest::newRow("replace, from leave") << true << false << cmdReplaceSpaces << 1;
    QTest::newRow("replace, already replacing") << false << true << cmdReplaceSpaces << 0;
    // In this row and the next the marks contradict each other, which shows that the other item's
    // mark plays no part.
    QTest::newRow("leave, neither marked") << false << false << cmdLeaveSpaces << 0;
    QTest::newRow("replace, both marked") << true << true << cmdReplaceSpaces << 0;
}

void MainWindowTest::spaceItemsSwitchTheSetting() {
    QFETCH(bool, leaveBefore);
    QFETCH(bool, replaceBefore);
    QFETCH(unsigned long, item);
    QFETCH(int, underscoreAfter);

    build();
    window->menuBar.checkItem(cmdLeaveSpaces, leaveBefore);
    window->menuBar.checkItem(cmdReplaceSpaces, replaceBefore);

    QVERIFY(send(item));
    QCOMPARE(UseUnderscore, underscoreAfter);
    // Exactly one of the two marks must be on afterwards, also in the rows that started with none
    // or both.
    QCOMPARE(window->menuBar.isItemChecked(cmdReplaceSpaces), underscoreAfter == 1);
    QCOMPARE(window->menuBar.isItemChecked(cmdLeaveSpaces), underscoreAfter == 0);
}

void MainWindowTest::commandsWithoutActionAreNotHandled_data() {
    QTest::addColumn<unsigned long>("id");
    QTest::newRow("Ctrl+backslash") << 1015ul;
    QTest::newRow("File menu") << 1000ul;
    QTest::newRow("Options menu") << 1020ul;
    QTest::newRow("Filename Settings menu") << 1052ul;
    QTest::newRow("separator") << 0xFFFFul;
    QTest::newRow("unused number") << 1002ul;
    QTest::newRow("outside the range") << 4096ul;
}

void MainWindowTest::commandsWithoutActionAreNotHandled() {
    QFETCH(unsigned long, id);
    build();
    QVERIFY(!send(id));
    // Being refused is not enough: the command must also leave the options and marks at the
    // defaults that `resetFlags` set.
    QCOMPARE(UseUnderscore, 1);
    for (const FlagSetting& option : optionFlags) QCOMPARE(*option.flag, 0);
    QVERIFY(window->menuBar.isItemChecked(cmdReplaceSpaces));
    QVERIFY(!window->menuBar.isItemChecked(cmdLeaveSpaces));
}

void MainWindowTest::editMenuFollowsSelectionAndClipboard_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("cutCopy");
    QTest::addColumn<bool>("paste");

    // Cut and Copy depend on the selection alone, Paste on the clipboard alone; the four rows
    // cover each combination of the two.
    QTest::newRow("empty view, empty clipboard") << "" << false << "" << false << false;
    QTest::newRow("text, no selection") << "some text" << false << "x" << false << true;
    QTest::newRow("selection, empty clipboard") << "some text" << true << "" << true << false;
    QTest::newRow("selection and clipboard") << "some text" << true << "clip" << true << true;
}

void MainWindowTest::editMenuFollowsSelectionAndClipboard() {
    QFETCH(QString, text);
    QFETCH(bool, select);
    QFETCH(QString, clipboard);
    QFETCH(bool, cutCopy);
    QFETCH(bool, paste);

    build();
    // Start from the opposite of what the update must produce.
    for (unsigned long item : {cmdCopy, cmdCut}) window->menuBar.enableItem(item, !cutCopy);
    window->menuBar.enableItem(cmdPaste, !paste);
    // The update must leave Select All alone. It is switched off here so that an update that
    // enables it would show below.
    window->menuBar.disableItem(cmdSelectAll);
    window->view.appendText(text.toLatin1().constData());
    if (select)
        window->view.selectRange(IRange(0, 4));
    // `clear()` leaves the clipboard without contents, whereas setting an empty string would still
    // put a text entry on it.
    if (clipboard.isEmpty())
        QApplication::clipboard()->clear();
    else
        QApplication::clipboard()->setText(clipboard);

    // Position 1 is the Edit menu. The items are updated when it is shown, so nothing before this
    // call may change them.
    openMenu(1);

    QCOMPARE(window->menuBar.isItemEnabled(cmdCopy), cutCopy);
    QCOMPARE(window->menuBar.isItemEnabled(cmdCut), cutCopy);
    QCOMPARE(window->menuBar.isItemEnabled(cmdPaste), paste);
    QVERIFY(!window->menuBar.isItemEnabled(cmdSelectAll));
    QVERIFY(window->menuBar.isItemEnabled(cmdUndo));
}

// Only the Edit menu is set up: opening another leaves Cut, Copy and Paste alone.
void MainWindowTest::otherMenusAreNotUpdatedOnShowing() {
    build();
    // Selection and clipboard are both filled, so an update would enable all three items. That
    // they stay disabled proves that none took place.
    window->view.appendText("some text");
    window->view.selectRange(IRange(0, 4));
    QApplication::clipboard()->setText("clip");
    for (unsigned long item : {cmdCopy, cmdCut, cmdPaste}) window->menuBar.disableItem(item);

    // These are the other bar entries with a submenu. About has none, and `openMenu` would fail on
    // it.
    for (int menu : {0, 2, 3}) openMenu(menu);

    for (unsigned long item : {cmdCopy, cmdCut, cmdPaste})
        QVERIFY(!window->menuBar.isItemEnabled(item));
}

void MainWindowTest::setMenusEnabledSwitchesTheGroupsAndFileCommands() {
    build();
    // The bar's own entries and the File commands in one list, since one call must switch both
    // kinds. `cmdExit` is left out because two entries carry that number, and they behave
    // differently.
    const QList<unsigned long> switched = {
        cmdFileMenu, cmdEditMenu, cmdOptionsMenu, cmdAbout,        cmdOpenFile,
        cmdSaveAs,   cmdReload,   cmdReloadRaw,   cmdSaveNoPrompt, cmdPrint};
    // Entries inside the groups keep their own states.
    window->menuBar.disableItem(cmdCopy);

    QCOMPARE(setMenusEnabled(*window, 0), 0);
    for (unsigned long item : switched)
        QVERIFY2(!window->menuBar.isItemEnabled(item), qPrintable(QString::number(item)));
    QVERIFY(!window->menuBar.isItemEnabled(cmdExit));  // the File menu's Exit item
    // Copy was disabled by hand above. It must still be disabled after the Edit menu is enabled
    // again, so switching a group does not reach into its entries.
    QVERIFY(!window->menuBar.isItemEnabled(cmdCopy));
    for (unsigned long item : {cmdAddUrls, cmdExitToWordProcessor, cmdSaveSettings})
        QVERIFY2(window->menuBar.isItemEnabled(item), qPrintable(QString::number(item)));
    // The Exit menu of the bar stays available.
    QVERIFY(topLevelAction(3)->isEnabled());

    // Enabling makes the File commands available even with an empty view.
    QCOMPARE(setMenusEnabled(*window, 5), 5);
    for (unsigned long item : switched)
        QVERIFY2(window->menuBar.isItemEnabled(item), qPrintable(QString::number(item)));
    QVERIFY(window->menuBar.isItemEnabled(cmdExit));
    QVERIFY(!window->menuBar.isItemEnabled(cmdCopy));
}

// A worker calls it when it ends: the calls are carried out by the GUI thread, here in
// its event loop, while the worker waits.
void MainWindowTest::setMenusEnabledFromAWorker() {
    build();
    std::atomic<bool> done{false};
    // Starts at a value that the call cannot return for 0, so a result that was never stored would
    // show.
    int result = -1;
    std::thread worker([&] {
        result = setMenusEnabled(*window, 0);
        done = true;
    });
    // The wait keeps the event loop running. Joining right away would block the GUI thread while
    // the worker waits for it, and neither would go on.
    QVERIFY(QTest::qWaitFor([&] { return done.load(); }));
    worker.join();
    QCOMPARE(result, 0);
    QVERIFY(!window->menuBar.isItemEnabled(cmdFileMenu));
    QVERIFY(!window->menuBar.isItemEnabled(cmdOpenFile));
}

// The widget is found through its visible state, menu bar and title, so the result is null until
// `build()` has shown the window.
QWidget* MainWindowTest::frameWidget() const {
    return frameWidgetOf(*window);
}

// Positions count from 0 along the bar: File, Edit, Options, Exit. The window must have been
// built.
QAction* MainWindowTest::topLevelAction(int position) const {
    QWidget* frame = frameWidget();
    Q_ASSERT(frame);
    return frame->findChild<QMenuBar*>()->actions().at(position);
}

// Opens and closes one of the bar's submenus, as the user would.
void MainWindowTest::openMenu(int position) {
    QMenu* menu = topLevelAction(position)->menu();
    QVERIFY(menu);
    menu->popup(QPoint(0, 0));
    menu->hide();
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
