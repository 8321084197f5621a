/*
 * Compares the program's compiled-in menu and strings with tables written out here. The menu tree
 * is flattened by walk into a list of entries in menu order, and a table row finds its entry by
 * position in that list, since ids repeat. The two halves meet in the help line check, which takes
 * ids from the menu and looks them up among the strings. The tests change nothing they share, so
 * they can run in any order or singly.
 */
#include <QTest>
#include <string>
#include <vector>

#include "platform/ui/iresource_library.h"
#include "resources/program_resources.h"
#include "resources/resource_ids.h"

// The menu bar and the texts as the resources hold them. The menu is walked in menu order,
// every entry with its depth, so a missing, moved or mistyped entry fails with its row.

namespace {

// One menu entry after flattening. Nesting survives as depth alone: an entry belongs to the
// nearest earlier one whose depth is smaller by one.
struct Entry {
    int depth;
    unsigned long id;
    std::string text;
    IMenuItemStyle style;
    unsigned attributes;
};

// Appends an entry before its children, so the list reads as the open menu does, top to bottom.
// Display ~Options (depth 1) lands at position 20 and its ~Font... (depth 2) at 21. The recursion
// ends at an entry whose childCount is 0, because the loop body then does not run.
void walk(const IMenuItemResource* items, std::size_t count, int depth, std::vector<Entry>& out) {
    for (std::size_t i = 0; i < count; ++i) {
        const IMenuItemResource& item = items[i];
        out.push_back({depth, item.id, item.text, item.style, item.attributes});
        walk(item.children, item.childCount, depth + 1, out);
    }
}

// Gives the tests one shared menu. The library is static, so it is built on the first call and
// outlives the references handed out here; a local one would be gone when the function returns.
const IMenuResource& menu100() {
    static const IResourceLibrary library(programResources());
    const IMenuResource* menu = library.menu(mainWindowResource);
    Q_ASSERT(menu);
    return *menu;
}

// Short names that keep each table row on one line. They are declared after walk, which has a
// local variable called item of its own.
constexpr auto item = IMenuItemStyle::item;
constexpr auto submenu = IMenuItemStyle::submenu;
constexpr auto separator = IMenuItemStyle::separator;

}  // namespace

class ResourceTablesTest : public QObject {
    Q_OBJECT

  private slots:
    void menuTree_data();
    void menuTree();
    void menuTreeHasNoOtherEntries();
    void everyEntryHasItsHelpLine();
    void helpLinesAndTitles_data();
    void helpLinesAndTitles();
};

// Column names and types must match the QFETCH lines in menuTree exactly, or the fetch aborts the
// test. The style travels as an int, because the enum is not registered as a Qt meta type here.
void ResourceTablesTest::menuTree_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("depth");
    QTest::addColumn<unsigned long>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("style");
    QTest::addColumn<unsigned>("attributes");

    const unsigned none = noAttributes;
    const unsigned line = disabled;  // a separator: disabled, id 0xFFFF
    // The row's index in this array is the position that menuTree looks up, so the order of the
    // rows is part of what is tested. A new menu entry needs its row at the same place, and the
    // total in menuTreeHasNoOtherEntries has to grow with it.
    struct Row {
        int depth;
        unsigned long id;
        const char* text;
        IMenuItemStyle style;
        unsigned attributes;
    };
    // An id alone does not identify an entry: 1030 stands at positions 11, 58 and 59, and the
    // separators share 0xFFFF. ~About, the last row, is a submenu without children.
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
        // The position in front keeps the row names unique where ids and texts repeat: the first
        // row is called "00 1000 Fi~le", the first separator "02 65535 " with nothing after the
        // blank.
        QTest::addRow("%02d %lu %s", position, row.id, row.text)
            << position << row.depth << row.id << QString::fromLatin1(row.text) << int(row.style)
            << row.attributes;
        ++position;
    }
}

// Runs once for each row and flattens the menu afresh each time. An entry added or lost in the
// middle shifts what follows it, so many rows may fail; the first failing row shows where the tree
// departs from the table.
void ResourceTablesTest::menuTree() {
    QFETCH(int, position);
    QFETCH(int, depth);
    QFETCH(unsigned long, id);
    QFETCH(QString, text);
    QFETCH(int, style);
    QFETCH(unsigned, attributes);

    std::vector<Entry> entries;
    walk(menu100().items, menu100().itemCount, 0, entries);
    // operator[] does not check its index, so a list that is too short has to fail here. QVERIFY
    // returns from the test before the access.
    QVERIFY(position < int(entries.size()));
    const Entry& entry = entries[position];
    QCOMPARE(entry.depth, depth);
    QCOMPARE(entry.id, id);
    QCOMPARE(QString::fromLatin1(entry.text.c_str()), text);
    QCOMPARE(int(entry.style), style);
    QCOMPARE(entry.attributes, attributes);
}

// The row test looks only at positions it has rows for and would not notice surplus entries at the
// end. The 62 is the number of rows in menuTree_data, and the 5 is the number of those at depth 0:
// 1000, 1010, 1020, 1030 and 1040.
void ResourceTablesTest::menuTreeHasNoOtherEntries() {
    std::vector<Entry> entries;
    walk(menu100().items, menu100().itemCount, 0, entries);
    QCOMPARE(int(entries.size()), 62);
    QCOMPARE(menu100().itemCount, std::size_t(5));
}

// The information area shows the help line with the entry's id: every entry but the
// separators has one, and like every resource text it begins with a blank.
void ResourceTablesTest::everyEntryHasItsHelpLine() {
    const IResourceLibrary library(programResources());
    std::vector<Entry> entries;
    walk(menu100().items, menu100().itemCount, 0, entries);
    for (const Entry& entry : entries) {
        if (entry.style == separator)
            continue;
        // The result is a pointer that may be null, so it is checked before its text is read. An
        // id used by several entries, such as 1030, is simply looked up again.
        const IStringResource* help = library.string(entry.id);
        QVERIFY2(help, qPrintable(QString("no help line for %1").arg(entry.id)));
        // The text itself is the failure message. An empty help line fails as well, since its
        // first character is then the terminating zero and not a blank.
        QVERIFY2(help->text[0] == ' ', help->text);
    }
}

// The texts as the user reads them, with their leading blanks, a trailing one and the
// spelling they have always had.
void ResourceTablesTest::helpLinesAndTitles_data() {
    // Bytes instead of a QString, so that the comparison involves no decoding and a blank at
    // either end counts, as in the text of 1004.
    QTest::addColumn<unsigned long>("id");
    QTest::addColumn<QByteArray>("text");
    struct Row {
        unsigned long id;
        const char* text;
    };
    // These rows are checked one by one against the library, so a string that exists there without
    // a row here goes unnoticed. 2002 is not an id of the menu, so the help line check does not
    // reach it and this row is its only test. The text of 1040 is also spelled out as programTitle
    // in save_commands_test.cpp; the two have to change together.
    const Row rows[] = {
        {1000, " File menu choice"},
        {1001, " Open a file for stripping"},
        {1004, " Save stripped file "},
        {1005, " Reload and strip source file"},
        {1006, " Reload source file without stripping"},
        {1007, " Save stripped file without prompting"},
        {1008, " Print on default printer - no formatting"},
        {1010, " Edit menu choice"},
        {1011, " Copy marked text to clipboard"},
        {1012, " Cut marked text to clipboard"},
        {1013, " Paste text from clipboard"},
        {1014, " Mark all text"},
        {1016, " Undo last change if possible"},
        {1019, " Display Options (font and word wrap)"},
        {1020, " Display Options, URL Settings, and External Editor Settings"},
        {1021, " Select font"},
        {1022, " Toggle word wrap"},
        {1023, " Add URLs to end of stripped file"},
        {1024, " Leave URLs in stripped file"},
        {1025, " URL handling options"},
        {1026, " Copy contents of window into clipboard to paste into external editor"},
        {1027, " Leave __TMP2__ file on disk for use by an external editor"},
        {1028, " External editor options"},
        {1029, " Restore default foreground and background colors"},
        {1030, " Exit utility"},
        {1040, " Delacer version 1.20 - HTML Code Untagger"},
        {1045, " Save URL settings, external editor settings, and window size and location"},
        {1046, " Translate 'smart quotes' to ascii quotes"},
        {1047, " Limit URL links to http types"},
        {1050, " Load stripped file into an external Word Proccessor"},
        {1052, " Set optional replacement of spaces in file name"},
        {1053, " Leave spaces in file name"},
        {1054, " Replace spaces with underscore characters"},
        {1055, " Set to use idle time priority when stripping file"},
        {1060, " Enter default drive and directory for stripped file."},
        {1061, " Enable use of the default drive and directory."},
        {1062, " Options that may improve stripping on some web pages."},
        {1063, " Strip <BR> but do not translate."},
        {1064, " Strip existing cr and lf characters."},
        {1066, " Enter default drive and directory for HTML file."},
        {1067, " Enable use of the default drive and directory for HTML files."},
        {1068, " Default extent for stripped file."},
        {2002, " Unable to open file"},
    };
    // The id is enough as a row name here, because no id occurs twice in this table.
    for (const Row& row : rows) QTest::addRow("%lu", row.id) << row.id << QByteArray(row.text);
}

void ResourceTablesTest::helpLinesAndTitles() {
    QFETCH(unsigned long, id);
    QFETCH(QByteArray, text);
    const IResourceLibrary library(programResources());
    QCOMPARE(QByteArray(library.loadString(id)), text);
}

// The tests read resource tables and open no window, so they run without an application object.
QTEST_APPLESS_MAIN(ResourceTablesTest)
#include "resource_tables_test.moc"
