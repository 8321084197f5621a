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
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "platform/base/iexception.h"
#include "platform/ui/iclipboard.h"
#include "platform/ui/imulti_line_edit.h"
#include "platform/ui/private/code_page.h"
#include "platform/ui/private/code_page_tables.h"
#include "platform/ui/private/window_widget.h"

namespace {

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray allBytes() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b) bytes.append(static_cast<char>(b));
    return bytes;
}

}  // namespace

class ViewFileTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    QString pathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // A fresh view with the bytes of `file` imported in `format`.
    std::unique_ptr<IMultiLineEdit> viewWith(const QByteArray& file,
                                             IMultiLineEdit::EOLFormat format) {
        writeFile(pathOf("in.bin"), file);
        auto view = std::make_unique<IMultiLineEdit>(101, nullptr, nullptr);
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
        for (int b = 0; b < 256; ++b)
            QCOMPARE(int(page.byte(page.character(static_cast<unsigned char>(b)))), b);
        QCOMPARE(page.character(0x09), QChar('\t'));
        QCOMPARE(page.character(0x0A), QChar('\n'));
        QCOMPARE(page.character(0x0D), QChar('\r'));
        QCOMPARE(page.byte(QChar(0x4E2D)), static_cast<unsigned char>('?'));
    }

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
        QTest::newRow("LF CR is two ends")
            << QByteArray("a\n\rb!") << 0 << QByteArray("a\r\n\r\nb\x1a");
        QTest::newRow("line end before last byte")
            << QByteArray("ab\r\nX") << 0 << QByteArray("ab\r\n\x1a");
        QTest::newRow("two bytes") << QByteArray("aZ") << 0 << QByteArray("a\x1a");
        QTest::newRow("format 1 LF") << QByteArray("ab\ncd\x1a") << 1 << QByteArray("ab\ncd\x1a");
        QTest::newRow("format 1 keeps CR")
            << QByteArray("ab\r\ncd\rx.") << 1 << QByteArray("ab\r\ncd\rx\x1a");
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
        qputenv("CODEPAGE", codePage);
        QByteArray bytes = allBytes();
        bytes.replace('\r', "").replace('\n', "");
        auto view = viewWith(bytes + "#", IMultiLineEdit::cfText);
        const QString out = pathOf("every.txt");
        view->exportToFile(out.toLocal8Bit().constData());
        QCOMPARE(bytesOf(out), bytes + "\x1a");
        qputenv("CODEPAGE", "437");
    }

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
        if (codePages == "<unset>")
            qunsetenv("CODEPAGE");
        else
            qputenv("CODEPAGE", codePages);
        IMultiLineEdit view(101, nullptr, nullptr);
        view.appendText("\x9b");
        qputenv("CODEPAGE", "437");
        QCOMPARE(qobject_cast<QPlainTextEdit*>(widgetOf(&view))->toPlainText(), shown);
    }

    void importFailsOnShortOrMissingFiles_data() {
        QTest::addColumn<QByteArray>("file");  // "<none>": no such file
        QTest::newRow("missing") << QByteArray("<none>");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte") << QByteArray("a");
    }
    void importFailsOnShortOrMissingFiles() {
        QFETCH(QByteArray, file);
        const QString path = pathOf("short.bin");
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
        QCOMPARE(QByteArray(view.text().c_str()), QByteArray("kept"));
    }

    void importInsertsAtTheCursor() {
        writeFile(pathOf("mid.bin"), "XY\r\n.");
        IMultiLineEdit view(101, nullptr, nullptr);
        view.appendText("ab");
        view.selectRange(IRange(1, 1));
        view.importFromFile(pathOf("mid.bin").toLocal8Bit().constData());
        QCOMPARE(QByteArray(view.text().c_str()), QByteArray("aXY\r\nb"));
    }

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
        const unsigned long written = view.exportToFile(out.toLocal8Bit().constData());
        ::chmod(locked.path().toLocal8Bit().constData(), 0755);
        QCOMPARE(written, 0ul);
        QCOMPARE(bytesOf(out), QByteArray("old contents"));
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
        view.appendText(QByteArray(4096, 'n').constData());
        struct rlimit saved;
        ::getrlimit(RLIMIT_FSIZE, &saved);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        small.rlim_cur = 100;
        ::setrlimit(RLIMIT_FSIZE, &small);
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
        QCOMPARE(bytesOf(printed),
                 lpOnPath ? QByteArray("page\r\none\x1a") : QByteArray("<missing>"));
        QVERIFY(!QFile::exists(deviceName));
    }

    void exportToUnopenableNameReturnsZero() {
        IMultiLineEdit view(101, nullptr, nullptr);
        view.appendText("x");
        QCOMPARE(view.exportToFile(pathOf("no/such/dir/f.txt").toLocal8Bit().constData()), 0ul);
    }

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
        QTest::newRow("noTran") << int(IMultiLineEdit::noTran) << QByteArray("a\r\r\nb\rc\r\nd");
    }
    void appendTextLineEndFormats() {
        QFETCH(int, format);
        QFETCH(QByteArray, text);
        IMultiLineEdit view(101, nullptr, nullptr);
        view.appendText("a\r\nb\rc\nd", 0, IMultiLineEdit::EOLFormat(format));
        QCOMPARE(QByteArray(view.text().c_str()), text);
    }

    void pastedCharactersOutsideTheCodePageReadAsQuestionMarks() {
        IMultiLineEdit view(101, nullptr, nullptr);
        view.appendText("a");
        view.moveCursorToLine(0);
        QApplication::clipboard()->setText(QString::fromUtf8("\u00e9\u4e2d\u00b6"));
        view.paste();
        QCOMPARE(QByteArray(view.text().c_str()), QByteArray("\x82?\x14"
                                                             "a"));
    }

    void clipboardOperationsAndTheirErrors() {
        IMultiLineEdit view(101, nullptr, nullptr);
        view.appendText("hello world");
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
        const IColor systemText = view.foregroundColor();
        const IColor systemBase = view.backgroundColor();
        view.setForegroundColor(IColor(1, 2, 3));
        view.setBackgroundColor(IColor(250, 251, 252));
        QCOMPARE(view.foregroundColor().asRGBLong(), 0x010203ul);
        QCOMPARE(view.backgroundColor().asRGBLong(), 0xFAFBFCul);
        view.resetForegroundColor();
        QCOMPARE(view.foregroundColor(), systemText);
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
};

QTEST_MAIN(ViewFileTest)
#include "view_file_test.moc"
