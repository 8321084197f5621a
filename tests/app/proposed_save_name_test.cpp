// The proposed save name, without a window: the name from the selection, the directory
// prefix, the current file with its extension replaced, and the form the file dialog gets.
#include "app/proposed_save_name.h"

#include <gtest/gtest.h>

#include <string>

#include "app/save_dialog_name.h"

namespace {

// Every row starts from these and changes what it names.
struct SaveNameCase {
    // Only labels a failure. The pointer is kept rather than the text, so give it a string
    // literal.
    const char* name;
    // Empty means no selection, so the proposal comes from currentFile. The rows of
    // FromTheCurrentFile rely on this default.
    std::string selection = "";
    std::string currentFile = "/web/page.html";
    // Applies to names taken from the selection. Blanks in the path of the current file stay even
    // with this on: "/my web/my page.html" gives "/my web/my page.txt".
    int useUnderscore = 1;
    // Counts only together with a directory: switched on with an empty defaultDirectory, the
    // proposal keeps the directory of the current file.
    int useSaveDir = 0;
    std::string defaultDirectory = "";
    std::string extent = "txt";
    std::string expected = "";
};

// Runs one case through proposedSaveName. The sources are filled from the case alone, so no window
// or global state takes part and the rows don't depend on each other.
IString proposalFor(const SaveNameCase& c) {
    SaveNameSources sources;
    // The length travels beside the text and has to agree with it. The rows of 1023 and 1024
    // characters test the limit on it.
    sources.selectionLength = static_cast<unsigned long>(c.selection.size());
    sources.selection = IString(c.selection);
    sources.currentFile = IString(c.currentFile);
    sources.useUnderscore = c.useUnderscore;
    sources.useSaveDir = c.useSaveDir;
    sources.defaultDirectory = IString(c.defaultDirectory);
    sources.extent = IString(c.extent);
    return proposedSaveName(sources);
}

// A row names only what it changes from the defaults above.
struct Row {
    SaveNameCase c;
    explicit Row(const char* name) { c.name = name; }
    // The setters assign, then return the same Row through the comma operator, so calls can be
    // chained on a temporary within one expression.
    Row& selection(std::string text) { return c.selection = std::move(text), *this; }
    Row& current(std::string path) { return c.currentFile = std::move(path), *this; }
    Row& underscore(int on) { return c.useUnderscore = on, *this; }
    // Sets the switch and the directory together. An empty argument still turns the switch on,
    // which is how the "Default empty" row is made.
    Row& saveDir(std::string directory) {
        c.useSaveDir = 1;
        c.defaultDirectory = std::move(directory);
        return *this;
    }
    // Leaves useSaveDir at 0, to show that a directory alone changes nothing.
    Row& defaultOnly(std::string directory) {
        c.defaultDirectory = std::move(directory);
        return *this;
    }
    Row& extent(std::string text) { return c.extent = std::move(text), *this; }
    // Ends the chain. The case is returned by value because the temporary Row is gone at the end
    // of the expression, while the array element lives on.
    SaveNameCase gives(std::string expected) {
        c.expected = std::move(expected);
        return c;
    }
};

// The extension is looked for in the last six characters and cut out where it is found; then a dot
// and the extent are appended. "page.htmlx" ends in ".htmlx", loses ".html" and becomes
// "pagex.txt". In "page.html.bak" the last six are "ml.bak", so nothing is cut.
TEST(ProposedSaveNameTest, FromTheCurrentFile) {
    // The save directory is put in front as it stands, with no separator added: "/out" gives
    // "/outpage.txt". The name is split from its path before the extent is appended, so a "/" in
    // the extent stays part of the ending.
    const SaveNameCase cases[] = {
        Row(".html").gives("/web/page.txt"),
        Row(".htm").current("/web/page.htm").gives("/web/page.txt"),
        Row(".HTML").current("/web/page.HTML").gives("/web/page.txt"),
        Row(".HTM").current("/web/page.HTM").gives("/web/page.txt"),
        Row("mixed case is no extension").current("/web/page.Html").gives("/web/page.Html.txt"),
        Row(".shtml").current("/web/page.shtml").gives("/web/page.shtml.txt"),
        Row("extension not within the last six")
            .current("/web/page.html.bak")
            .gives("/web/page.html.bak.txt"),
        Row("extension within the last six, not at the end").current("/a.htm/b").gives("/a/b.txt"),
        Row("'.html' before a last letter").current("page.htmlx").gives("pagex.txt"),
        Row("first pattern in order wins, once").current("x.htm.htm").gives("x.htm.txt"),
        Row("four characters").current("a.ht").gives("a.ht.txt"),
        Row("four characters, all of an extension").current(".htm").gives(".htm.txt"),
        Row("exactly five: searched from the first").current("a.htm").gives("a.txt"),
        Row("exactly '.html'").current(".html").gives(".txt"),
        Row("no current file").current("").gives(".txt"),
        Row("no current file, save directory").current("").saveDir("/out/").gives("/out/.txt"),
        Row("empty extent leaves the dot").extent("").gives("/web/page."),
        Row("save directory").saveDir("/out/").gives("/out/page.txt"),
        Row("save directory without its separator").saveDir("/out").gives("/outpage.txt"),
        Row("save directory on, Default empty").saveDir("").gives("/web/page.txt"),
        Row("Default set, save directory off").defaultOnly("/out/").gives("/web/page.txt"),
        Row("relative path into the save directory")
            .current("web/page.html")
            .saveDir("/out/")
            .gives("/out/page.txt"),
        Row("backslash is no separator here")
            .current("C:\\web\\page.html")
            .saveDir("/out/")
            .gives("/out/C:\\web\\page.txt"),
        Row("a separator in the extent does not split the name")
            .current("/web/page")
            .extent("x/y")
            .saveDir("/out/")
            .gives("/out/page.x/y"),
        Row("blanks in the path stay").current("/my web/my page.html").gives("/my web/my page.txt"),
        Row("blanks in the name stay in the save directory")
            .current("/my web/my page.html")
            .saveDir("/out/")
            .gives("/out/my page.txt"),
    };
    // EXPECT rather than ASSERT, so one failing row does not hide the rows after it.
    for (const SaveNameCase& c : cases)
        EXPECT_EQ(proposalFor(c).asStdString(), c.expected) << c.name;
}

// Backslash, slash, double quote, CR and LF are deleted; characters such as ":" or "?" become a
// blank each. What is left gets no extent, and if nothing is left the current file supplies the
// name.
TEST(ProposedSaveNameTest, FromTheSelection) {
    // The "?" at the end becomes a blank and has to vanish with the other trailing blanks, so the
    // ends are trimmed after the replacing. Inside, ": " becomes two blanks, hence two
    // underscores.
    const std::string report = "  Report: Sales, 2024?  ";
    // Two limits apply at different moments: the raw selection may have at most 1023 characters,
    // while the cut to 254 counts the cleaned name without the directory. Bytes such as 0x85 and
    // 0xA0, white space in some character sets, must survive the trimming.
    const SaveNameCase cases[] = {
        Row("underscores").selection(report).gives("Report__Sales__2024"),
        Row("blanks kept").selection(report).underscore(0).gives("Report  Sales  2024"),
        Row("into the save directory, no extension")
            .selection(report)
            .saveDir("/out/")
            .gives("/out/Report__Sales__2024"),
        Row("save directory without separator")
            .selection("Report")
            .saveDir("/out")
            .gives("/outReport"),
        Row("two lines run together").selection("Part one\r\nPart two").gives("Part_onePart_two"),
        Row("separators and quotes deleted").selection("C:\\docs\\\"a\".txt").gives("C_docsa.txt"),
        Row("no directory of its own").selection("../etc/passwd").gives("..etcpasswd"),
        Row("each replaced by one blank")
            .selection("a<b>c|d+e=f[g]h?i*j:k,l;m\tn")
            .underscore(0)
            .gives("a b c d e f g h i j k l m n"),
        Row("VT and FF inside stay").selection("a\vb\fc d").gives("a\vb\fc_d"),
        Row("white space at both ends").selection("\t\v\f\r\n x \r\n\f\v\t").gives("x"),
        Row("high bytes are never white space")
            .selection("\xff Caf\xe9 \xa0")
            .gives("\xff_Caf\xe9_\xa0"),
        Row("high bytes inside blanks").selection(" \x85name\xff ").gives("\x85name\xff"),
        Row("only deleted characters").selection("\\/\"\r\n").gives("/web/page.txt"),
        Row("only white space").selection(" \t\v\f ").gives("/web/page.txt"),
        Row("only replaced characters").selection("<?*>").gives("/web/page.txt"),
        Row("1023 characters are used").selection("x" + std::string(1022, '/')).gives("x"),
        Row("1024 characters are not")
            .selection("x" + std::string(1023, '/'))
            .gives("/web/page.txt"),
        Row("254 characters whole").selection(std::string(254, 'n')).gives(std::string(254, 'n')),
        Row("300 characters cut to 254")
            .selection(std::string(300, 'n'))
            .gives(std::string(254, 'n')),
        Row("cut after the cleaning")
            .selection("  " + std::string(254, 'n') + "/ ")
            .gives(std::string(254, 'n')),
        Row("cut in the save directory")
            .selection(std::string(300, 'n'))
            .saveDir("/out/")
            .gives("/out/" + std::string(254, 'n')),
    };
    for (const SaveNameCase& c : cases)
        EXPECT_EQ(proposalFor(c).asStdString(), c.expected) << c.name;
}

// The dialog's field holds 259 characters.
TEST(SaveDialogInitialNameTest, LongProposalsGiveUpTheEndOfTheName) {
    const std::string directory = "/" + std::string(100, 'd') + "/";  // 102 characters
    // 302 characters, over the limit by itself, so no cut of the name could make the whole fit.
    const std::string deep = "/" + std::string(300, 'd') + "/";
    struct Case {
        const char* name;
        std::string proposal;
        // Tells which ending of the proposal to keep while the name before it is shortened. A
        // proposal without that ending is simply cut at its end.
        std::string extent;
        std::string expected;
    };
    // With the 102 characters of directory, 157 remain: ".txt" takes 4 and leaves 153 for the
    // name. A directory of 258 leaves one character, so the extension goes and "p" stays.
    const Case cases[] = {
        {"short", "/web/page.txt", "txt", "/web/page.txt"},
        {"exactly 259", directory + std::string(157, 'n'), "txt",
         directory + std::string(157, 'n')},
        {"name from the selection", directory + std::string(254, 'n'), "txt",
         directory + std::string(157, 'n')},
        {"extension kept", directory + std::string(200, 'p') + ".txt", "txt",
         directory + std::string(153, 'p') + ".txt"},
        {"empty extent keeps the dot", directory + std::string(200, 'p') + ".", "",
         directory + std::string(156, 'p') + "."},
        {"extension longer than the room", directory + "p." + std::string(200, 'e'),
         std::string(200, 'e'), directory + "p." + std::string(155, 'e')},
        {"room for one character", "/" + std::string(256, 'd') + "/" + "page.txt", "txt",
         "/" + std::string(256, 'd') + "/p"},
        {"directory alone too long: the name alone", deep + "page.txt", "txt", "page.txt"},
        {"directory too long, name too", deep + std::string(300, 'n'), "txt",
         std::string(259, 'n')},
        {"no directory", std::string(300, 'n'), "txt", std::string(259, 'n')},
    };
    for (const Case& c : cases) {
        const std::string shown =
            saveDialogInitialName(IString(c.proposal), IString(c.extent)).asStdString();
        EXPECT_EQ(shown, c.expected) << c.name;
        // Ties the program's constant to the lengths written out in the rows: a constant below 259
        // fails here even if the texts match.
        EXPECT_LE(shown.size(), longestDialogFileName) << c.name;
    }
}

}  // namespace
