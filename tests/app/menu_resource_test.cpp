/*
 * Turns the main window's menu resource into a flat list, parents before their children, and holds
 * it against a table written in the same order. The table gives one test row per position, a
 * separate count catches entries beyond its end, and the last test follows the ids into the string
 * resources. The tests walk the resource anew each time, so rows do not depend on one another;
 * what they share is the library behind menu100().
 */
#include "platform/ui/iresource_library.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"

#include <QTest>

#include <string>
#include <vector>

// The menu bar as the resource holds it: walked in menu
// order, every entry with its depth, so a missing, moved or mistyped entry fails with its
// row.

namespace {

// A copy of one resource entry plus its depth: 0 for the menus of the bar, 1 and 2 for the levels
// below.
struct Entry {
    int depth;
    unsigned long id;
    std::string text;
    IMenuItemStyle style;
    unsigned attributes;
};

// Goes depth first: an entry is stored before its children, which makes its index the position the
// table uses. File is 0 with its 11 entries at 1 to 11, so Edit comes at 12. A childCount of 0
// ends the recursion, since the loop then runs zero times.
void walk(const IMenuItemResource* items, std::size_t count, int depth, std::vector<Entry>& out) {
    for (std::size_t i = 0; i < count; ++i) {
        const IMenuItemResource& item = items[i];
        out.push_back({depth, item.id, item.text, item.style, item.attributes});
        walk(item.children, item.childCount, depth + 1, out);
    }
}

// The library is static so that it is built on the first call and still exists while callers use
// the returned reference; a local one would be gone by then.
const IMenuResource& menu100() {
    static const IResourceLibrary library(programResources());
    const IMenuResource* menu = library.menu(mainWindowResource);
    Q_ASSERT(menu);
    return *menu;
}

constexpr auto item = IMenuItemStyle::item;
constexpr auto submenu = IMenuItemStyle::submenu;
constexpr auto separator = IMenuItemStyle::separator;

}  // namespace

class MenuResourceTest : public QObject {
    Q_OBJECT

private slots:
    void menuTree_data();
    void menuTree();
    void menuTreeHasNoOtherEntries();
    void everyEntryHasItsHelpLine();
};

void MenuResourceTest::menuTree_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("depth");
    QTest::addColumn<unsigned long>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("style");
    QTest::addColumn<unsigned>("attributes");

    const unsigned none = noAttributes;
    const unsigned line = disabled;  // a separator: disabled, id 0xFFFF
    struct Row {
        int depth;
        unsigned long id;
        const char* text;
        IMenuItemStyle style;
        unsigned attributes;
    };
    // Order counts: a row's place is the position it is checked at, so a row inserted in the
    // middle shifts the ones after it. Doubled separators are entries of their own, and 1030
    // stands here three times, so ids could not serve as keys.
    const Row rows[] = {
        {0, 1000, "Fi~le", submenu, none},
        {1, 1001, "Open ~File\tALT+F", item, none},
        {1, 0xFFFF, "", separator, line},
        {1, 1005, "~Reload Source File\tALT+R", item, none},
        {1, 1006, "Reload Source File As Raw ~HTML\tCTRL+R", item, none},
        {1, 0xFFFF, "", separator, line},
        {1, 1004, "~Save As\tALT+S", item, none},
        {1, 1007, "Save - No Prompt\tCTRL+S", item, none},
        {1, 0xFFFF, "", separator, line},
        {1, 1008, "~Print On Default Printer\tALT+P", item, none},
        {1, 0xFFFF, "", separator, line},
        {1, 1030, "E~xit\tALT+X", item, none},
        {0, 1010, "~Edit", submenu, none},
        {1, 1012, "Cu~t\tShift+Delete", item, none},
        {1, 1011, "~Copy\tCtrl+Insert", item, none},
        {1, 1013, "~Paste\tShift+Insert", item, none},
        {1, 1014, "Select ~All\tCtrl+/", item, none},
        {1, 0xFFFF, "", separator, line},
        {1, 1016, "~Undo Change\tALT+U", item, none},
        {0, 1020, "~Options", submenu, none},
        {1, 1019, "Display ~Options", submenu, none},
        {2, 1021, "~Font...", item, none},
        {2, 1029, "~Reset to default colors", item, none},
        {2, 0xFFFF, "", separator, line},
        {2, 1022, "~Word Wrap", item, none},
        {1, 0xFFFF, "", separator, line},
        {1, 0xFFFF, "", separator, line},
        {1, 1025, "~URL Settings", submenu, none},
        {2, 1023, "Add URLs", item, noDismiss},
        {2, 1024, "Leave URLs", item, noDismiss},
        {2, 1047, "Only http type", item, noDismiss},
        {1, 0xFFFF, "", separator, line},
        {1, 0xFFFF, "", separator, line},
        {1, 1062, "~Strip Options", submenu, none},
        {2, 1063, "Ignore <BR>", item, noDismiss},
        {2, 1064, "Ignore cr-lf", item, noDismiss},
        {2, 1046, "Translate quotes", item, noDismiss},
        {1, 0xFFFF, "", separator, line},
        {1, 0xFFFF, "", separator, line},
        {1, 1028, "~External Editor Settings", submenu, none},
        {2, 1027, "Use __TMP2__ File", item, noDismiss},
        {2, 1026, "Use Clipboard", item, noDismiss},
        {1, 0xFFFF, "", separator, line},
        {1, 0xFFFF, "", separator, line},
        {1, 1052, "~Filename Settings", submenu, none},
        {2, 1054, "Replace Space with Underscore Character", item, noDismiss},
        {2, 1053, "Leave Space in Filename", item, noDismiss},
        {2, 1060, "Enter Default Save Path", item, none},
        {2, 1061, "Enable Use of Default Save Path", item, noDismiss},
        {2, 1066, "Enter Default Load Path", item, none},
        {2, 1067, "Enable Use of Default Load Path", item, noDismiss},
        {2, 1068, "Enter Default Save Extent", item, none},
        {1, 0xFFFF, "", separator, line},
        {1, 0xFFFF, "", separator, line},
        {1, 1055, "Use idle time priority", item, noDismiss},
        {1, 0xFFFF, "", separator, line},
        {1, 0xFFFF, "", separator, line},
        {1, 1045, "Save Settings", item, none},
        {0, 1030, "E~xit", submenu, none},
        {1, 1030, "E~xit\tALT+X", item, none},
        {1, 1050, "Exit to ~Word Processor\tALT+W", item, none},
        {0, 1040, "~About", submenu, none},
    };
    int position = 0;
    for (const Row& row : rows) {
        // The position leads the row name because ids and texts repeat; the third row is called
        // "02 65535 ". The style goes in as an int to match its column.
        QTest::addRow("%02d %lu %s", position, row.id, row.text)
            << position << row.depth << row.id << QString::fromLatin1(row.text) << int(row.style)
            << row.attributes;
        ++position;
    }
}

void MenuResourceTest::menuTree() {
    QFETCH(int, position);
    QFETCH(int, depth);
    QFETCH(unsigned long, id);
    QFETCH(QString, text);
    QFETCH(int, style);
    QFETCH(unsigned, attributes);

    std::vector<Entry> entries;
    walk(menu100().items, menu100().itemCount, 0, entries);
    // Guards the index: a menu shorter than the table fails the rows at its end instead of reading
    // past the vector.
    QVERIFY(position < int(entries.size()));
    const Entry& entry = entries[position];
    QCOMPARE(entry.depth, depth);
    QCOMPARE(entry.id, id);
    QCOMPARE(QString::fromLatin1(entry.text.c_str()), text);
    QCOMPARE(int(entry.style), style);
    QCOMPARE(entry.attributes, attributes);
}

void MenuResourceTest::menuTreeHasNoOtherEntries() {
    std::vector<Entry> entries;
    walk(menu100().items, menu100().itemCount, 0, entries);
    // menuTree() looks only at positions the table has, so an entry added after the last one would
    // pass there. 62 is the number of table rows, 5 the number of menus on the bar, from File to
    // About.
    QCOMPARE(int(entries.size()), 62);
    QCOMPARE(menu100().itemCount, std::size_t(5));
}

// The information area shows the help line with the entry's id: every entry but the
// separators has one, and like every resource text it begins with a blank.
void MenuResourceTest::everyEntryHasItsHelpLine() {
    const IResourceLibrary library(programResources());
    std::vector<Entry> entries;
    walk(menu100().items, menu100().itemCount, 0, entries);
    for (const Entry& entry : entries) {
        if (entry.style == separator)
            continue;
        const IStringResource* help = library.string(entry.id);
        // string() gives null when there is no such text, and a failed check leaves the test
        // before the pointer is used.
        QVERIFY2(help, qPrintable(QString("no help line for %1").arg(entry.id)));
        // An empty text fails too, since its first character is the terminating zero.
        QVERIFY2(help->text[0] == ' ', help->text);
    }
    QCOMPARE(QByteArray(library.loadString(cmdSaveAs)), QByteArray(" Save stripped file "));
    QCOMPARE(QByteArray(library.loadString(strProgramTitle)),
             QByteArray(" Delacer version 1.20 - HTML Code Untagger"));
}

// No application object is created: the tests read resource data and need neither widgets nor an
// event loop.
QTEST_APPLESS_MAIN(MenuResourceTest)
#include "menu_resource_test.moc"
