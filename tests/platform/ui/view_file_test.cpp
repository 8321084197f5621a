// The text view's bytes: import and export in both line-end formats, the code-page
// tables, selection lengths, and what a failed write leaves on disk.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QByteArray>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <atomic>
#include <csignal>
#include <random>
#include <thread>

#include "platform/base/iexception.h"
#include "platform/ui/iclipboard.h"
#include "platform/ui/imulti_line_edit.h"
#include "platform/ui/private/code_page.h"
#include "platform/ui/private/code_page_tables.h"
#include "platform/ui/private/document_filling.h"
#include "platform/ui/private/view_text.h"
#include "platform/ui/private/window_widget.h"
#include "tests/support/view_files.h"

namespace {

// The cast gives null if the view's widget is not a QPlainTextEdit. Callers use the result at
// once, so a change of the widget's class shows up here first.
QPlainTextEdit* editOf(IMultiLineEdit& view) {
    return qobject_cast<QPlainTextEdit*>(widgetOf(&view));
}

// The bytes stop at the first NUL, because QByteArray measures a plain C string. A text holding
// byte 0 has to be checked through an exported file instead, as everyByteSurvivesTheView does.
QByteArray textOf(const IMultiLineEdit& view) {
    return QByteArray(view.text().c_str());
}

// The counter is an int because a char could not reach 256 and end the loop. Byte 0 is included,
// so the result must be handled by its size and not as a C string.
QByteArray allBytes() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b) bytes.append(static_cast<char>(b));
    return bytes;
}

}  // namespace

// QTest runs the private slots in the order they are declared, and a slot named with `_data`
// supplies the rows for the slot it is named after. The methods share one process, so CODEPAGE,
// PATH and the file-size limit are set back by the method that changes them.
class ViewFileTest : public QObject {
    Q_OBJECT

  private:
    // One directory serves the whole run and goes away with the test object. Methods that change
    // permissions or list a directory's entries make a directory of their own instead.
    QTemporaryDir dir_;
    QString pathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // A fresh view with the bytes of `file` imported in `format`.
    std::unique_ptr<IMultiLineEdit> viewWith(const QByteArray& file,
                                             IMultiLineEdit::EOLFormat format) {
        // Each call writes over the same in.bin. That works because the import has read the file
        // by the time it returns, so views made earlier do not depend on it.
        writeFile(pathOf("in.bin"), file);
        auto view = std::make_unique<IMultiLineEdit>(101, nullptr, nullptr);
        // The import leaves out the file's last byte, so callers end their bytes with one to
        // spare, such as "." or "#". Without it the last byte of the wanted text would be lost.
        view->importFromFile(pathOf("in.bin").toLocal8Bit().constData(), format);
        return view;
    }

  private slots:
    void codePageTablesRoundTripEveryByte_data() {
        QTest::addColumn<int>("number");
        QTest::newRow("437") << 437;
        QTest::newRow("850") << 850;
        QTest::newRow("852 through iconv") << 852;
    }
    void codePageTablesRoundTripEveryByte() {
        QFETCH(int, number);
        const CodePageTable& page = codePageTable(static_cast<unsigned long>(number));
        // Going from byte to character and back for all 256 values also proves that no two bytes
        // share a character. If two did, the way back could give only one of them and the other
        // would fail.
        for (int b = 0; b < 256; ++b)
            QCOMPARE(int(page.byte(page.character(static_cast<unsigned char>(b)))), b);
        // Tab, LF and CR must stand for themselves and not for a glyph, unlike 0x14, which is a
        // pilcrow in 437.
        QCOMPARE(page.character(0x09), QChar('\t'));
        QCOMPARE(page.character(0x0A), QChar('\n'));
        QCOMPARE(page.character(0x0D), QChar('\r'));
        // A character with no place in the page becomes a question mark, one byte for one
        // character, so lengths and offsets still agree.
        QCOMPARE(page.byte(QChar(0x4E2D)), static_cast<unsigned char>('?'));
    }

    // The same two signs sit at 0x14 and 0x15 in one table and at 0xF4 and 0xF5 in the other. A
    // character therefore has no byte of its own until a page is chosen.
    void pilcrowAndSectionSignIn437() {
        QCOMPARE(QChar(codePage437[0x14]), QChar(0x00B6));
        QCOMPARE(QChar(codePage437[0x15]), QChar(0x00A7));
        QCOMPARE(QChar(codePage850[0xF4]), QChar(0x00B6));
        QCOMPARE(QChar(codePage850[0xF5]), QChar(0x00A7));
    }

    void importThenExport_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("exported");
        // The last byte of a file is never imported; every export ends in 0x1A.
        QTest::newRow("CR LF") << QByteArray("ab\r\ncd\x1a") << 0 << QByteArray("ab\r\ncd\x1a");
        QTest::newRow("lone CR") << QByteArray("ab\rcd\x1a") << 0 << QByteArray("ab\r\ncd\x1a");
        QTest::newRow("lone LF") << QByteArray("ab\ncd\x1a") << 0 << QByteArray("ab\r\ncd\x1a");
        // Only CR followed by LF makes a single line end. Here the LF ends one line and the CR,
        // followed by "b", ends another, so an empty line lies between "a" and "b".
        QTest::newRow("LF CR is two ends")
            << QByteArray("a\n\rb!") << 0 << QByteArray("a\r\n\r\nb\x1a");
        // The "X" is the byte left out, so the text ends in a line end. That line end must still
        // be written before the closing 0x1A.
        QTest::newRow("line end before last byte")
            << QByteArray("ab\r\nX") << 0 << QByteArray("ab\r\n\x1a");
        // This is the shortest file that can be imported: one byte is left out and one remains. A
        // file of one byte is an access error, as importFailsOnShortOrMissingFiles checks.
        QTest::newRow("two bytes") << QByteArray("aZ") << 0 << QByteArray("a\x1a");
        QTest::newRow("format 1 LF") << QByteArray("ab\ncd\x1a") << 1 << QByteArray("ab\ncd\x1a");
        // In format 1 a CR is an ordinary character and only LF ends a line. The pair CR LF comes
        // back unchanged because the CR is kept as text and the LF is written alone.
        QTest::newRow("format 1 keeps CR")
            << QByteArray("ab\r\ncd\rx.") << 1 << QByteArray("ab\r\ncd\rx\x1a");
        // The literals are split after the escape because "b" is a hex digit, and "\x1ab" would be
        // read as one escape that is too large for a char.
        QTest::newRow("0x1A inside stays") << QByteArray(
                                                  "a\x1a"
                                                  "b.")
                                           << 0
                                           << QByteArray(
                                                  "a\x1a"
                                                  "b\x1a");
        QTest::newRow("graphics and high bytes") << QByteArray("\x01\x14\x15\x7f\x80\xff\xe1.") << 0
                                                 << QByteArray("\x01\x14\x15\x7f\x80\xff\xe1\x1a");
    }
    void importThenExport() {
        QFETCH(QByteArray, file);
        QFETCH(int, format);
        QFETCH(QByteArray, exported);
        auto view = viewWith(file, static_cast<IMultiLineEdit::EOLFormat>(format));
        const QString out = pathOf("out.txt");
        const unsigned long written = view->exportToFile(
            out.toLocal8Bit().constData(), static_cast<IMultiLineEdit::EOLFormat>(format));
        QCOMPARE(bytesOf(out), exported);
        // The count returned leaves out the closing 0x1A. For "ab\r\ncd\x1a" the file has 7 bytes
        // and the call returns 6.
        QCOMPARE(written, static_cast<unsigned long>(exported.size() - 1));
    }

    // Every byte but CR and LF survives import and export unchanged (CR and LF are
    // line ends, and each comes back as CR LF).
    void everyByteSurvivesTheView_data() {
        QTest::addColumn<QByteArray>("codePage");
        QTest::newRow("437") << QByteArray("437");
        QTest::newRow("850") << QByteArray("850");
    }
    void everyByteSurvivesTheView() {
        QFETCH(QByteArray, codePage);
        // The page has to be chosen before the import, which turns bytes into characters, and must
        // still be the same at the export, which turns them back.
        qputenv("CODEPAGE", codePage);
        QByteArray bytes = allBytes();
        // The two line-end bytes are taken out separately, which leaves 254 bytes. Kept in, each
        // would come back as the two bytes CR LF and the comparison would fail.
        bytes.replace('\r', "").replace('\n', "");
        auto view = viewWith(bytes + "#", IMultiLineEdit::cfText);
        const QString out = pathOf("every.txt");
        view->exportToFile(out.toLocal8Bit().constData());
        QCOMPARE(bytesOf(out), bytes + "\x1a");
        qputenv("CODEPAGE", "437");
    }

    // Byte 0x9B is a different character in each of these pages, so the one character shown tells
    // which page was used. In a list the first number decides, and an unset variable or a number
    // iconv does not know gives the 437 character.
    void activeCodePageDecidesTheCharacters_data() {
        QTest::addColumn<QByteArray>("codePages");  // "<unset>": no CODEPAGE
        QTest::addColumn<QString>("shown");
        QTest::newRow("437") << QByteArray("437") << QString::fromUtf8("\u00a2");
        QTest::newRow("850 first") << QByteArray("850,437") << QString::fromUtf8("\u00f8");
        QTest::newRow("437 first") << QByteArray("437,850") << QString::fromUtf8("\u00a2");
        QTest::newRow("unset") << QByteArray("<unset>") << QString::fromUtf8("\u00a2");
        QTest::newRow("852 through iconv") << QByteArray("852") << QString::fromUtf8("\u0164");
        QTest::newRow("unknown to iconv") << QByteArray("99999") << QString::fromUtf8("\u00a2");
    }
    void activeCodePageDecidesTheCharacters() {
        QFETCH(QByteArray, codePages);
        QFETCH(QString, shown);
        // The marker is needed because an empty value would still be a variable that is set, which
        // is not the case meant here.
        if (codePages == "<unset>")
            qunsetenv("CODEPAGE");
        else
            qputenv("CODEPAGE", codePages);
        IMultiLineEdit view(101, nullptr, nullptr);
        view.appendText("\x9b");
        // The page is set back before the comparison, because a failing QCOMPARE returns at once
        // and would leave the later methods with another page. It also shows that the characters
        // were fixed when the text was appended: the change of page does not alter them.
        qputenv("CODEPAGE", "437");
        QCOMPARE(qobject_cast<QPlainTextEdit*>(widgetOf(&view))->toPlainText(), shown);
    }

    void importFailsOnShortOrMissingFiles_data() {
        QTest::addColumn<QByteArray>("file");  // "<none>": no such file
        QTest::newRow("missing") << QByteArray("<none>");
        QTest::newRow("empty") << QByteArray();
        // Once the last byte is left out nothing remains to import, so one byte counts as too
        // short, just as an empty file does.
        QTest::newRow("one byte") << QByteArray("a");
    }
    void importFailsOnShortOrMissingFiles() {
        QFETCH(QByteArray, file);
        const QString path = pathOf("short.bin");
        // The rows share one path, so a file left by an earlier row has to go before the row that
        // needs it missing.
        QFile::remove(path);
        if (file != "<none>")
            writeFile(path, file);
        IMultiLineEdit view(101, nullptr, nullptr);
        view.appendText("kept");
        bool accessError = false;
        try {
            view.importFromFile(path.toLocal8Bit().constData());
        } catch (const IAccessError&) {
            accessError = true;
        }
        QVERIFY(accessError);
        // The failure must come before the view is touched: text that was there earlier stays as
        // it was.
        QCOMPARE(QByteArray(view.text().c_str()), QByteArray("kept"));
    }

    void importInsertsAtTheCursor() {
        writeFile(pathOf("mid.bin"), "XY\r\n.");
        IMultiLineEdit view(101, nullptr, nullptr);
        view.appendText("ab");
        // An empty range only places the cursor, here between "a" and "b". The file gives "XY" and
        // a line end, so "b" moves to the start of the next line.
        view.selectRange(IRange(1, 1));
        view.importFromFile(pathOf("mid.bin").toLocal8Bit().constData());
        QCOMPARE(QByteArray(view.text().c_str()), QByteArray("aXY\r\nb"));
    }

    // With no text the export does not touch the disk: an existing file is neither emptied nor
    // given a 0x1A, and a missing one is not created. The result is 0, the same as for a failed
    // export, so a caller cannot tell the two apart by it.
    void exportOfEmptyViewWritesNothing() {
        IMultiLineEdit view(101, nullptr, nullptr);
        const QString out = pathOf("empty-out.txt");
        writeFile(out, "old");
        QCOMPARE(view.exportToFile(out.toLocal8Bit().constData()), 0ul);
        QCOMPARE(bytesOf(out), QByteArray("old"));
        QFile::remove(out);
        QCOMPARE(view.exportToFile(out.toLocal8Bit().constData()), 0ul);
        QVERIFY(!QFile::exists(out));
    }

    void failedExportKeepsTheOldFile_data() {
        QTest::addColumn<bool>("readOnlyDirectory");
        QTest::addColumn<bool>("readOnlyFile");
        QTest::newRow("read-only file in a read-only directory") << true << true;
        // Replacing a file by renaming another over it needs permission on the directory only, so
        // it would succeed in this row. The row demands that a read-only file is respected even
        // when its directory can be written.
        QTest::newRow("read-only file") << false << true;
    }
    void failedExportKeepsTheOldFile() {
        if (::geteuid() == 0)
            QSKIP("root writes through read-only permissions");
        QFETCH(bool, readOnlyDirectory);
        QFETCH(bool, readOnlyFile);
        QTemporaryDir locked;
        const QString out = locked.filePath("old.txt");
        writeFile(out, "old contents");
        if (readOnlyFile)
            ::chmod(out.toLocal8Bit().constData(), 0444);
        if (readOnlyDirectory)
            ::chmod(locked.path().toLocal8Bit().constData(), 0555);
        IMultiLineEdit view(101, nullptr, nullptr);
        view.appendText("new");
        // The result is kept and the directory made writable again before anything is compared. A
        // failing comparison returns at once, and the temporary directory could not then remove
        // the file inside it.
        const unsigned long written = view.exportToFile(out.toLocal8Bit().constData());
        ::chmod(locked.path().toLocal8Bit().constData(), 0755);
        QCOMPARE(written, 0ul);
        QCOMPARE(bytesOf(out), QByteArray("old contents"));
        // Hidden entries are listed too, so a temporary file whose name starts with a dot would
        // also be found.
        QCOMPARE(
            QDir(locked.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"old.txt"});
    }

    // A write that fails half-way (the file-size limit stands in for a full disk, and
    // holds for root too) leaves the old file whole and no temporary file behind.
    void writeFailingHalfWayKeepsTheOldFile() {
        QTemporaryDir here;
        const QString out = here.filePath("old.txt");
        writeFile(out, "old contents");
        IMultiLineEdit view(101, nullptr, nullptr);
        // These 4096 characters and the closing 0x1A come to 4097 bytes, well over the limit of
        // 100 set below, so the write cannot finish.
        view.appendText(QByteArray(4096, 'n').constData());
        struct rlimit saved;
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // A write past the limit raises SIGXFSZ, whose default action ends the process. With the
        // signal ignored the write fails with an error instead, which is the case under test.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise
        // the soft one again without privileges.
        small.rlim_cur = 100;
        ::setrlimit(RLIMIT_FSIZE, &small);
        // The limit holds for every file the process writes, the test log included, so it is
        // lifted right after this call and before any comparison can report something.
        const unsigned long written = view.exportToFile(out.toLocal8Bit().constData());
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        QCOMPARE(written, 0ul);
        QCOMPARE(bytesOf(out), QByteArray("old contents"));
        QCOMPARE(
            QDir(here.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"old.txt"});
    }

    void exportReplacesAnExistingFile() {
        const QString out = pathOf("replace.txt");
        writeFile(out, "a much longer old content than the new one");
        IMultiLineEdit view(101, nullptr, nullptr);
        view.appendText("new\nline");
        // The count is 3 for "new", 2 for the line end and 4 for "line", which makes 9, and the
        // file holds one byte more. The old content is longer, so a file written over without
        // being cut short would show its tail.
        QCOMPARE(view.exportToFile(out.toLocal8Bit().constData()), 9ul);
        QCOMPARE(bytesOf(out), QByteArray("new\r\nline\x1a"));
    }

    // "PRN" is the printer: the bytes go to the `lp` found on PATH (here a stand-in that
    // keeps them); without an `lp` the export fails.
    void exportToThePrinterPipesToLp_data() {
        QTest::addColumn<QByteArray>("deviceName");
        QTest::addColumn<bool>("lpOnPath");
        QTest::newRow("PRN") << QByteArray("PRN") << true;
        QTest::newRow("prn") << QByteArray("prn") << true;
        QTest::newRow("no lp") << QByteArray("PRN") << false;
    }
    void exportToThePrinterPipesToLp() {
        QFETCH(QByteArray, deviceName);
        QFETCH(bool, lpOnPath);
        QTemporaryDir bin;
        const QString printed = bin.filePath("printed");
        // PATH will hold nothing but this directory, so the script names the shell and cat by
        // their full paths. The output path goes inside single quotes, so it must not contain one
        // itself.
        writeFile(bin.filePath("lp"),
                  ("#!/bin/sh\nexec /bin/cat > '" + printed + "'\n").toLocal8Bit());
        ::chmod(bin.filePath("lp").toLocal8Bit().constData(), 0755);
        const QByteArray savedPath = qgetenv("PATH");
        qputenv("PATH", lpOnPath ? bin.path().toLocal8Bit() : QByteArray("/nonexistent"));
        IMultiLineEdit view(101, nullptr, nullptr);
        view.appendText("page\none");
        const unsigned long written = view.exportToFile(deviceName.constData());
        qputenv("PATH", savedPath);
        QCOMPARE(written, lpOnPath ? 9ul : 0ul);
        // The file is read as soon as the export returns, so the export has to wait until `lp` has
        // taken all the bytes. In the row without `lp` the script never runs, and bytesOf gives
        // "<missing>" for a file that is not there.
        QCOMPARE(bytesOf(printed),
                 lpOnPath ? QByteArray("page\r\none\x1a") : QByteArray("<missing>"));
        // The device name must not be taken for a file name, which would leave a file called PRN
        // in the current directory.
        QVERIFY(!QFile::exists(deviceName));
    }

    // An export reports a path it cannot open by returning 0, whereas an import throws
    // IAccessError for a file it cannot read.
    void exportToUnopenableNameReturnsZero() {
        IMultiLineEdit view(101, nullptr, nullptr);
        view.appendText("x");
        QCOMPARE(view.exportToFile(pathOf("no/such/dir/f.txt").toLocal8Bit().constData()), 0ul);
    }

    // Offsets count the text with CR LF line ends, and a range leaves out its end. "ab\ncd" has a
    // and b at 0 and 1, the line end at 2 and 3, c and d at 4 and 5, so 1 to 5 selects "b", the
    // line end and "c". An end past the text, such as 1000, stops at its end.
    void selectionCountsLineEndsAsTwoBytes_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QByteArray>("selected");
        QTest::newRow("whole text") << QByteArray("ab\ncd") << 0 << 1000 << QByteArray("ab\r\ncd");
        QTest::newRow("across a line end")
            << QByteArray("ab\ncd") << 1 << 5 << QByteArray("b\r\nc");
        QTest::newRow("only the line end") << QByteArray("ab\ncd") << 2 << 4 << QByteArray("\r\n");
        QTest::newRow("nothing") << QByteArray("ab\ncd") << 3 << 3 << QByteArray();
        QTest::newRow("blank lines") << QByteArray("\n\n") << 0 << 4 << QByteArray("\r\n\r\n");
    }
    void selectionCountsLineEndsAsTwoBytes() {
        QFETCH(QByteArray, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QByteArray, selected);
        IMultiLineEdit view(101, nullptr, nullptr);
        view.appendText(text.constData());
        view.selectRange(IRange(from, to));
        QCOMPARE(QByteArray(view.selectedText().c_str()), selected);
        QCOMPARE(view.selectedTextLength(), static_cast<unsigned long>(selected.size()));
        QCOMPARE(view.hasSelectedText(), !selected.isEmpty());
    }

    void appendTextTakesLengthOrNul() {
        IMultiLineEdit view(101, nullptr, nullptr);
        // A length given takes that many bytes, here "abc". The next call gives none and reads up
        // to the NUL. The total is 3 + 2 + 2 = 7, with the line end counted as two.
        view.appendText("abcdef", 3);
        view.appendText("\r\nxy");
        QCOMPARE(QByteArray(view.text().c_str()), QByteArray("abc\r\nxy"));
        QCOMPARE(view.textLength(), 7ul);
    }

    // cfText takes CR LF, a lone CR and a lone LF each as a line end; noTran only LF.
    void appendTextLineEndFormats_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("cfText") << int(IMultiLineEdit::cfText) << QByteArray("a\r\nb\r\nc\r\nd");
        // Reading the text back writes each line end as CR LF. The CR before the first LF was kept
        // as a character, so two CRs stand before that LF, while the lone CR after "b" stays
        // single.
        QTest::newRow("noTran") << int(IMultiLineEdit::noTran) << QByteArray("a\r\r\nb\rc\r\nd");
    }
    void appendTextLineEndFormats() {
        QFETCH(int, format);
        QFETCH(QByteArray, text);
        IMultiLineEdit view(101, nullptr, nullptr);
        // A length of 0 means up to the NUL, so the format can be given without counting the
        // bytes.
        view.appendText("a\r\nb\rc\nd", 0, IMultiLineEdit::EOLFormat(format));
        QCOMPARE(QByteArray(view.text().c_str()), text);
    }

    void pastedCharactersOutsideTheCodePageReadAsQuestionMarks() {
        IMultiLineEdit view(101, nullptr, nullptr);
        view.appendText("a");
        // Appending leaves the cursor's place open to question, so it is put at the start: the
        // pasted characters must come out before the "a".
        view.moveCursorToLine(0);
        QApplication::clipboard()->setText(QString::fromUtf8("\u00e9\u4e2d\u00b6"));
        view.paste();
        // In page 437 the first character is 0x82 and the pilcrow is 0x14, while the one between
        // them has no byte and reads as a question mark. The literal is split because "a" would
        // otherwise join the hex escape.
        QCOMPARE(QByteArray(view.text().c_str()), QByteArray("\x82?\x14"
                                                             "a"));
    }

    void clipboardOperationsAndTheirErrors() {
        IMultiLineEdit view(101, nullptr, nullptr);
        view.appendText("hello world");
        // With nothing selected both calls throw instead of quietly doing nothing, and paste does
        // the same below once the clipboard holds no text.
        QVERIFY_THROWS_EXCEPTION(IInvalidRequest, view.copy());
        QVERIFY_THROWS_EXCEPTION(IInvalidRequest, view.cut());
        view.selectRange(IRange(0, 5));
        view.copy();
        QCOMPARE(QApplication::clipboard()->text(), QString("hello"));
        view.selectRange(IRange(5, 11));
        view.cut();
        QCOMPARE(QApplication::clipboard()->text(), QString(" world"));
        QCOMPARE(QByteArray(view.text().c_str()), QByteArray("hello"));
        view.undo();
        QCOMPARE(QByteArray(view.text().c_str()), QByteArray("hello world"));
        QApplication::clipboard()->clear();
        QVERIFY(!clipboardHasTextFormat());
        QVERIFY_THROWS_EXCEPTION(IInvalidRequest, view.paste());
        QApplication::clipboard()->setText("!");
        QVERIFY(clipboardHasTextFormat());
    }

    void wordWrapFontAndColours() {
        IMultiLineEdit view(101, nullptr, nullptr);
        view.enableWordWrap();
        QVERIFY(view.isWordWrap());
        view.disableWordWrap();
        QVERIFY(!view.isWordWrap());
        view.setFont(IFont("DejaVu Sans Mono", 13));
        QCOMPARE(QByteArray(IFont(&view).name().c_str()), QByteArray("DejaVu Sans Mono"));
        QCOMPARE(IFont(&view).pointSize(), 13ul);
        // The colours are read before any is set, since they depend on the system's palette and
        // give the resets something to be compared with.
        const IColor systemText = view.foregroundColor();
        const IColor systemBase = view.backgroundColor();
        view.setForegroundColor(IColor(1, 2, 3));
        view.setBackgroundColor(IColor(250, 251, 252));
        QCOMPARE(view.foregroundColor().asRGBLong(), 0x010203ul);
        QCOMPARE(view.backgroundColor().asRGBLong(), 0xFAFBFCul);
        view.resetForegroundColor();
        QCOMPARE(view.foregroundColor(), systemText);
        // The two colours are reset separately: putting the text colour back must leave the
        // background that was set.
        QCOMPARE(view.backgroundColor().asRGBLong(), 0xFAFBFCul);
        view.resetBackgroundColor();
        QCOMPARE(view.backgroundColor(), systemBase);
    }

    void removeAllAndMoveCursor() {
        IMultiLineEdit view(101, nullptr, nullptr);
        view.appendText("one\ntwo");
        view.selectRange(IRange(0, 3));
        view.moveCursorToLine(1);
        QVERIFY(!view.hasSelectedText());
        QCOMPARE(view.cursorPosition(), 5ul);
        view.moveCursorToLine(0);
        QCOMPARE(view.cursorPosition(), 0ul);
        view.removeAll();
        QCOMPARE(view.textLength(), 0ul);
    }
    // ---- Lines joined in blocks (U+2028 inside a block) --------------------------------

    void decoderJoinsLinesAndKeepsLineEndsAcrossPieces_data() {
        QTest::addColumn<QByteArrayList>("pieces");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        // The decoder gives each line end as this character and not as "\n". Joining lines into
        // one block rests on that, because Qt starts a new block at "\n" but keeps U+2028 inside
        // one.
        const QString separator{QChar(lineSeparator)};
        QTest::newRow("CR LF split over two pieces")
            << QByteArrayList{"ab\r", "\ncd"} << 0 << "ab" + separator + "cd";
        QTest::newRow("CR ending a piece, CR next")
            << QByteArrayList{"ab\r", "\rcd"} << 0 << "ab" + separator + separator + "cd";
        QTest::newRow("format 1 CR then LF") << QByteArrayList{"ab\r", "\ncd"} << 1
                                             << "ab" + QString(QChar(0x266A)) + separator + "cd";
        // An empty piece must not make the decoder forget that the last byte was a CR. Otherwise
        // the LF after it would count as a second line end.
        QTest::newRow("empty piece between")
            << QByteArrayList{"a\r", "", "\nb"} << 0 << "a" + separator + "b";
    }
    void decoderJoinsLinesAndKeepsLineEndsAcrossPieces() {
        QFETCH(QByteArrayList, pieces);
        QFETCH(int, format);
        QFETCH(QString, text);
        // One decoder takes all the pieces because it has to remember a CR that ended the last
        // one. A new decoder for each piece would turn "ab\r" and "\ncd" into two line ends.
        ViewTextDecoder decoder(codePageTable(437), format);
        QString decoded;
        for (const QByteArray& piece : pieces)
            decoded += decoder.decode(piece.constData(), static_cast<std::size_t>(piece.size()));
        QCOMPARE(decoded, text);
    }

    // Runs of printable ASCII go through a faster path; a byte outside it at any place
    // in or after such a run, and a line end there, still come out as they went in.
    void bytesAroundPrintableRunsSurvive() {
        const CodePageTable& page = codePageTable(437);
        // The odd byte moves through 40 places, so with groups of sixteen it stands at each place
        // of the first two groups and at half of the third's.
        for (int at = 0; at < 40; ++at) {
            // 0x1F and 0x7F lie just outside the two ends of printable ASCII and 0x82 lies above
            // ASCII. CR LF changes the length as well: 49 bytes become 48 characters and must come
            // back as 49 bytes.
            for (const char* odd : {"\x82", "\x7f", "\x1f", "\r\n"}) {
                QByteArray bytes(48, 'k');
                bytes.replace(at, 1, odd);
                const QString text = viewTextFromBytes(page, bytes.constData(),
                                                       static_cast<std::size_t>(bytes.size()), 0);
                QCOMPARE(QByteArray::fromStdString(bytesFromViewText(page, text, 0)), bytes);
            }
        }
    }

    // The conversions go sixteen characters at a time, with a slower way for a group that
    // holds a line end: mixed bytes in random pieces, in both formats and both directions,
    // against a byte-at-a-time reading of the same rules.
    void groupsConvertLikeOneCharacterAtATime() {
        const CodePageTable& page = codePageTable(850);
        const char kinds[] = "aZ ~\r\n\x82\xe9\x7f\x01\x1f\x0d";
        // The fixed seed gives the same bytes and the same cuts on each run, so a failure can be
        // repeated.
        std::mt19937 random(2026);
        for (int round = 0; round < 300; ++round) {
            QByteArray bytes;
            const int length = static_cast<int>(random() % 160);
            // About two bytes in three are a plain "k", which leaves some groups free of line ends
            // while others hold one. The 1 taken off the size keeps the literal's closing NUL out
            // of the choice.
            for (int i = 0; i < length; ++i)
                bytes += random() % 3 ? 'k' : kinds[random() % (sizeof kinds - 1)];
            for (const int format : {0, 1}) {
                ViewTextDecoder decoder(page, format);
                QString decoded;
                for (int at = 0; at < bytes.size();) {
                    // Pieces of 1 to 40 bytes are both shorter and longer than a group, and some
                    // cuts fall between a CR and its LF.
                    const int piece = std::min<int>(bytes.size() - at, 1 + random() % 40);
                    decoded += decoder.decode(bytes.constData() + at, piece);
                    at += piece;
                }
                QString expected;
                for (int i = 0; i < bytes.size(); ++i) {
                    const char byte = bytes[i];
                    // In format 0 the CR has already given the line end, so an LF right after it
                    // adds nothing. The look back is into the whole input, so the answer does not
                    // depend on where the pieces were cut.
                    if (byte == '\n' && format == 0 && i > 0 && bytes[i - 1] == '\r')
                        continue;
                    const bool lineEnd = byte == '\n' || (byte == '\r' && format == 0);
                    expected += lineEnd        ? QChar('\n')
                                : byte == '\r' ? QChar(0x266A)
                                               : page.character(static_cast<unsigned char>(byte));
                }
                // The expected text marks line ends with "\n", so the decoder's separators are
                // turned into that first. Only the characters and their places are compared here.
                QCOMPARE(QString(decoded).replace(QChar(lineSeparator), QChar('\n')), expected);

                QByteArray encoded;
                for (const QChar character : std::as_const(decoded)) {
                    // The decoded text still holds U+2028 at its line ends, so the page must give
                    // LF for that character too. Format 0 then writes it as CR LF.
                    const char byte = static_cast<char>(page.byte(character));
                    encoded +=
                        byte == '\n' && format == 0 ? QByteArray("\r\n") : QByteArray(1, byte);
                }
                QCOMPARE(QByteArray::fromStdString(bytesFromViewText(page, decoded, format)),
                         encoded);
            }
        }
        // Line ends at the very end of a text, where the encoder's buffer is nearly full;
        // line ends before it put the buffer's fill at every place of a group.
        const QString separators(15, QChar(lineSeparator));
        for (int before = 0; before < 16; ++before) {
            // Each separator is one character but two bytes. With 3 in front and a length of 8100,
            // 8106 bytes come before the last 15 line ends, which add 30 more. The hundred lengths
            // move that point one byte at a time.
            for (int length = 8100; length < 8200; ++length) {
                const QString text = separators.left(before) + QString(length, 'k') + separators;
                QCOMPARE(QByteArray::fromStdString(bytesFromViewText(page, text, 0)),
                         QByteArray("\r\n").repeated(before) + QByteArray(length, 'k') +
                             QByteArray("\r\n").repeated(15));
            }
        }
    }

    // The import fills Qt's document a block at a time; the document must come out as
    // Qt's own insertion leaves it: text, blocks, cursor, and one undo step.
    void viewTextGoesInAsQtInsertsIt_data() {
        // A "\n" in the text begins a new block while U+2028 stays inside one, so "a\nb\n\nc"
        // gives four blocks, the third of them empty.
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        const QString separator{QChar(lineSeparator)};
        QTest::newRow("into an empty document") << QString() << 0 << 0 << "a\nb\n\nc";
        QTest::newRow("over a selection") << "before after" << 6 << 7 << "x" + separator + "y\nz";
        // Position 4 lies between "c" and "d" of the joined line, so the first line end has to
        // split a block that already holds a separator, and "d" ends up behind the one inserted
        // last.
        QTest::newRow("inside a joined block")
            << "ab" + separator + "cd\nef" << 4 << 4 << "\n\nmid" + separator;
        QTest::newRow("line ends only") << "end" << 3 << 3 << "\n\n\n";
        QTest::newRow("no line end") << "end" << 0 << 0 << "start ";
    }
    void viewTextGoesInAsQtInsertsIt() {
        QFETCH(QString, before);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QString, text);
        QTextDocument expected(before);
        QTextDocument filled(before);
        QTextCursor qtCursor(&expected);
        QTextCursor ourCursor(&filled);
        for (QTextCursor* cursor : {&qtCursor, &ourCursor}) {
            cursor->setPosition(anchor);
            cursor->setPosition(position, QTextCursor::KeepAnchor);
            // Both cursors open an edit block, so everything done up to its end, taking out the
            // selected text included, counts as one undo step.
            cursor->beginEditBlock();
        }
        qtCursor.insertText(text);
        insertViewText(ourCursor, text);
        qtCursor.endEditBlock();
        ourCursor.endEditBlock();
        // The raw text keeps U+2028 and the block separator apart. Qt's plain text turns both into
        // "\n", so a joined line standing where a block should end would go unnoticed.
        QCOMPARE(filled.toRawText(), expected.toRawText());
        QCOMPARE(filled.blockCount(), expected.blockCount());
        QCOMPARE(ourCursor.position(), qtCursor.position());
        expected.undo();
        filled.undo();
        // A single undo on each document must bring back the text it started with, including the
        // selection that was replaced.
        QCOMPARE(filled.toRawText(), QTextDocument(before).toRawText());
        QCOMPARE(expected.toRawText(), filled.toRawText());
    }

    void blocksHoldManyLinesButNotTooManyCharacters() {
        // Three full blocks take 3 * linesPerBlock lines, and the 5 left over open a fourth.
        const QByteArray shortLines = numberedLines(3 * linesPerBlock + 5);
        auto view = viewWith(shortLines + ".", IMultiLineEdit::cfText);
        QCOMPARE(editOf(*view)->document()->blockCount(), 4);
        QCOMPARE(textOf(*view), shortLines);

        // A line of this length fills a block by itself, so the limit on characters ends the block
        // before the one on lines does. Two such lines and the short "z" make three blocks.
        const QByteArray longLine(blockCharacters, 'x');
        view = viewWith(longLine + "\r\n" + longLine + "\r\nz.", IMultiLineEdit::cfText);
        QCOMPARE(editOf(*view)->document()->blockCount(), 3);
        QCOMPARE(textOf(*view), longLine + "\r\n" + longLine + "\r\nz");
    }

    // A line separator is drawn as a line break, with and without word wrap.
    void joinedLinesShowOnLinesOfTheirOwn() {
        for (bool wrap : {false, true}) {
            auto view = viewWith("one\ntwo\nthree.", IMultiLineEdit::cfText);
            view->enableWordWrap(wrap);
            QPlainTextEdit* edit = editOf(*view);
            edit->resize(400, 300);
            const QTextBlock block = edit->document()->firstBlock();
            // The plain text layout works out a block's lines only when asked for its rectangle.
            // Without this call the line count below would not yet be known.
            edit->document()->documentLayout()->blockBoundingRect(block);
            QCOMPARE(block.layout()->lineCount(), 3);
            QCOMPARE(view->isWordWrap(), wrap);
        }
    }

    void positionsCountJoinedLineEndsAsTwoBytes_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("offset");  // of the start of that line; -1: the end
        const QByteArray lines = numberedLines(2 * linesPerBlock + 1);
        // The lines stand on both sides of each block boundary, where counting changes from
        // separators inside a block to the ends of blocks. The last two are the empty line after
        // the final line end and a line past the text.
        for (int line : {0, 1, linesPerBlock - 1, linesPerBlock, linesPerBlock + 1,
                         2 * linesPerBlock, 2 * linesPerBlock + 1, 2 * linesPerBlock + 9}) {
            const int offset = line <= 2 * linesPerBlock
                                   ? lines.indexOf("line " + QByteArray::number(line) + "\r")
                                   : (line == 2 * linesPerBlock + 1 ? int(lines.size()) : -1);
            QTest::addRow("line %d", line) << line << offset;
        }
    }
    void positionsCountJoinedLineEndsAsTwoBytes() {
        QFETCH(int, line);
        QFETCH(int, offset);
        const QByteArray lines = numberedLines(2 * linesPerBlock + 1);
        auto view = viewWith(lines + ".", IMultiLineEdit::cfText);
        QCOMPARE(view->textLength(), static_cast<unsigned long>(lines.size()));
        view->selectRange(IRange(3, 5));
        view->moveCursorToLine(static_cast<unsigned long>(line));
        QVERIFY(!view->hasSelectedText());
        QCOMPARE(view->cursorPosition(),
                 static_cast<unsigned long>(offset < 0 ? lines.size() : offset));
    }

    void selectionAndCutAcrossJoinedLineEnds_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QByteArray>("selected");
        QTest::addColumn<QByteArray>("afterCut");
        // "line 0\r\nline 1\r\n...": offsets 6 and 7 are the first line end's two bytes.
        QTest::newRow("across a joined end")
            << 5 << 9 << QByteArray("0\r\nl") << QByteArray("line ine 1\r\nline 2\r\n");
        QTest::newRow("the joined end alone")
            << 6 << 8 << QByteArray("\r\n") << QByteArray("line 0line 1\r\nline 2\r\n");
        // Offset 7 lies between the CR and the LF, which are one character in the document, so the
        // range starts after the line end, at 8. Only "l" is taken and the line end stays whole.
        QTest::newRow("from inside a line end")
            << 7 << 9 << QByteArray("l") << QByteArray("line 0\r\nine 1\r\nline 2\r\n");
    }
    void selectionAndCutAcrossJoinedLineEnds() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QByteArray, selected);
        QFETCH(QByteArray, afterCut);
        const QByteArray lines = numberedLines(3);
        auto view = viewWith(lines + ".", IMultiLineEdit::cfText);
        view->selectRange(IRange(from, to));
        QCOMPARE(QByteArray(view->selectedText().c_str()), selected);
        QCOMPARE(view->selectedTextLength(), static_cast<unsigned long>(selected.size()));
        view->cut();
        // Other programs read the clipboard too, so the separator used inside blocks must not
        // reach it: each line end goes out as "\n".
        QVERIFY(!QApplication::clipboard()->text().contains(QChar(lineSeparator)));
        QCOMPARE(QApplication::clipboard()->text().toLatin1(),
                 QByteArray(selected).replace("\r\n", "\n"));
        QCOMPARE(textOf(*view), afterCut);
        // The length is asked for again after the cut, so a count kept from before the change
        // would show here.
        QCOMPARE(view->textLength(), static_cast<unsigned long>(afterCut.size()));
        view->undo();
        QCOMPARE(textOf(*view), lines);
    }

    // A copied line end is a line end, and a pasted one too; a no-break space (the glyph
    // of 0xFF) comes back as itself.
    void copyAndPasteKeepLineEndsAndEveryByte() {
        auto view = viewWith("a\xff\nb\nc.", IMultiLineEdit::cfText);
        // The text is "a", 0xFF, a line end at 2 and 3, "b" at 4, a line end at 5 and 6, and "c".
        // The range ends inside the second line end, and the whole of that line end is copied.
        view->selectRange(IRange(0, 6));
        view->copy();
        QCOMPARE(QApplication::clipboard()->text(), QString::fromUtf8("a\u00a0\nb\n"));
        view->moveCursorToLine(2);
        view->paste();
        QCOMPARE(textOf(*view), QByteArray("a\xff\r\nb\r\na\xff\r\nb\r\nc"));
        view->moveCursorToLine(4);
        QCOMPARE(view->cursorPosition(), 14ul);
    }

    void enterInsideAJoinedBlockAddsALine() {
        auto view = viewWith(numberedLines(3) + ".", IMultiLineEdit::cfText);
        view->selectRange(IRange(11, 11));  // "line 1" after "lin"
        QTest::keyClick(editOf(*view), Qt::Key_Return);
        QCOMPARE(textOf(*view), QByteArray("line 0\r\nlin\r\ne 1\r\nline 2\r\n"));
        QCOMPARE(view->cursorPosition(), 13ul);
        view->moveCursorToLine(3);
        QCOMPARE(view->cursorPosition(), 18ul);
        // Backspace at the start of a line takes out the line end as one character, though it
        // counts as two bytes in the text.
        QTest::keyClick(editOf(*view), Qt::Key_Backspace);
        QCOMPARE(textOf(*view), QByteArray("line 0\r\nlin\r\ne 1line 2\r\n"));
    }

    // An import that goes in as several pieces is still one change: one undo takes it all
    // out, and puts back the selection it replaced.
    void undoTakesOutAWholeImport() {
        const QByteArray lines = numberedLines(400000);
        writeFile(pathOf("big.bin"), lines + ".");
        IMultiLineEdit view(101, nullptr, nullptr);
        view.appendText("before after");
        // The range holds the space in "before after". The import replaces it, so the text
        // afterwards has no space between "before" and the first line.
        view.selectRange(IRange(6, 7));
        QCOMPARE(view.importFromFile(pathOf("big.bin").toLocal8Bit().constData()),
                 static_cast<unsigned long>(lines.size()));
        QCOMPARE(textOf(view), "before" + lines + "after");
        view.undo();
        QCOMPARE(textOf(view), QByteArray("before after"));
    }

    // While a worker's import goes in piece by piece, the event loop runs between the
    // pieces but nobody can change the half-loaded text; afterwards it is editable again.
    void halfLoadedViewTakesNoInput() {
        const QByteArray lines = numberedLines(400000);
        writeFile(pathOf("big.bin"), lines + ".");
        IMultiLineEdit view(101, nullptr, nullptr);
        QPlainTextEdit* edit = editOf(view);
        edit->show();
        std::atomic<bool> done{false};
        // A worker's import reaches the widget through calls carried out on this thread. The loops
        // below therefore keep the events running until it is done, since joining the worker
        // earlier would leave both threads waiting.
        std::thread worker([&] {
            view.importFromFile(pathOf("big.bin").toLocal8Bit().constData());
            done = true;
        });
        // The loop ends as soon as the first piece is in the document. The check that the worker
        // is not done yet then makes sure that what follows meets a half-loaded text.
        while (edit->document()->isEmpty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QVERIFY(!done);
        QVERIFY(edit->isReadOnly());
        QTest::keyClicks(edit, "typed");
        QApplication::clipboard()->setText("pasted");
        view.paste();
        // The pieces already in are a change that undo could take out, so undo must be held off
        // just as typing is.
        view.undo();
        // The range gives cut something to take, since without a selection it throws. It also
        // shows that a selection made half-way does not move the place where the later pieces go
        // in: the text compared below is whole and in order.
        view.selectRange(IRange(0, 4));
        view.cut();
        while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        worker.join();
        QCOMPARE(textOf(view), lines);
        QVERIFY(!edit->isReadOnly());
        view.moveCursorToLine(0);
        QTest::keyClicks(edit, "ok ");
        QVERIFY(textOf(view).startsWith("ok line 0\r\n"));
    }

    // The view does not follow the document's size while the pieces go in; once the last
    // one is in, its scroll bar spans the whole text, and follows the text's changes again.
    void scrollBarSpansAWorkersWholeImport() {
        const QByteArray lines = numberedLines(400000);
        writeFile(pathOf("big.bin"), lines + ".");
        IMultiLineEdit view(101, nullptr, nullptr);
        QPlainTextEdit* edit = editOf(view);
        edit->resize(400, 300);
        edit->show();
        std::atomic<bool> done{false};
        std::thread worker([&] {
            view.importFromFile(pathOf("big.bin").toLocal8Bit().constData());
            done = true;
        });
        while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        worker.join();
        // The view may still have updates queued when the worker ends, so the events run once more
        // before the scroll bar is read.
        QCoreApplication::processEvents();
        QScrollBar* bar = edit->verticalScrollBar();
        QVERIFY(bar->isVisible());
        // The bar counts lines and each block has at least one, so the number of blocks gives a
        // lower bound that needs no knowledge of the window's height or the font.
        QVERIFY(bar->maximum() >= edit->document()->blockCount() - 1);
        const int imported = bar->maximum();
        const QByteArray more = numberedLines(64000);
        // The view must follow the document again after the import. These further lines make the
        // bar's range grow only if it does.
        view.appendText(more.constData(), static_cast<unsigned long>(more.size()));
        QCoreApplication::processEvents();
        QVERIFY(bar->maximum() > imported);
    }

    // A worker's export encodes in pieces too; its bytes are the whole text.
    void exportFromAWorkerWritesTheWholeText() {
        const QByteArray lines = numberedLines(400000, "\n");
        // Both ways use noTran, so each line end is the single byte "\n" on the way in and out,
        // and the file can be compared with the input directly.
        auto view = viewWith(lines + ".", IMultiLineEdit::noTran);
        const QString out = pathOf("worker-out.txt");
        std::atomic<unsigned long> written{0};
        std::atomic<bool> done{false};
        std::thread worker([&] {
            written = view->exportToFile(out.toLocal8Bit().constData(), IMultiLineEdit::noTran);
            done = true;
        });
        while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        worker.join();
        QCOMPARE(written.load(), static_cast<unsigned long>(lines.size()));
        QCOMPARE(bytesOf(out), lines + "\x1a");
        // The export locks the text against changes while it copies the pieces, so the lock has to
        // be gone once the worker is done.
        QVERIFY(!editOf(*view)->isReadOnly());
    }
};

// The macro supplies a main with a QApplication, which the widgets and the clipboard need. The
// class is declared in a source file, so its generated meta-object code has to be included after
// it.
QTEST_MAIN(ViewFileTest)
#include "view_file_test.moc"
