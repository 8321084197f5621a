// The view's export in pieces: the text copied out of Qt's document, the pieces encoded
// on helper threads and written in their order, and what a change of the text, a failing
// write or an abandoned pipeline leave.
#include "platform/ui/private/view_export.h"

#include <QCoreApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "platform/ui/imulti_line_edit.h"
#include "platform/ui/private/code_page.h"
#include "platform/ui/private/document_reading.h"
#include "platform/ui/private/encoding_pipeline.h"
#include "platform/ui/private/gui_thread.h"
#include "platform/ui/private/view_text.h"
#include "platform/ui/private/window_widget.h"
#include "tests/support/resource_limits.h"
#include "tests/support/view_files.h"

namespace {

QPlainTextEdit* editOf(IMultiLineEdit& view) {
    return qobject_cast<QPlainTextEdit*>(widgetOf(&view));
}

// The document's text as its blocks give it, each block's end a paragraph separator.
QString textOfBlocks(const QTextDocument& document) {
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        blocks << block.text();
    return blocks.join(QChar::ParagraphSeparator);
}

// The bytes of the view's text in that format, block by block, then 0x1A.
QByteArray expectedExport(const QTextDocument& document, int format) {
    const CodePageTable& page = activeCodePageTable();
    std::string bytes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            bytes += format == 0 ? "\r\n" : "\n";
        bytes += bytesFromViewText(page, block.text(), format);
    }
    return QByteArray::fromStdString(bytes) + '\x1a';
}

// A document whose storage is in many fragments, out of order: lines put in, then
// insertions and removals here and there, across blocks too.
void fillFragmented(QTextDocument& document) {
    QTextCursor cursor(&document);
    for (int i = 0; i < 300; ++i) cursor.insertText("line " + QString::number(i) + "\n");
    std::mt19937 random(7);
    for (int edit = 0; edit < 200; ++edit) {
        const int length = document.characterCount() - 1;
        cursor.setPosition(static_cast<int>(random() % static_cast<unsigned>(length)));
        if (edit % 3 == 2) {
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor,
                                static_cast<int>(random() % 20));
            cursor.removeSelectedText();
        } else {
            cursor.insertText(edit % 3 == 0 ? QString("<ins\u2028erted>") : QString("x\ny"));
        }
    }
}

}  // namespace

class ViewExportTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    QString pathOf(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    static void threadCounts() {
        QTest::addColumn<unsigned>("encoders");
        QTest::newRow("helper threads") << EncodingPipeline::defaultEncoders();
        QTest::newRow("one encoder") << 1u;
        QTest::newRow("no thread to spare") << 0u;
    }

  private slots:
    // ---- The text out of Qt's document ---------------------------------------------

    void documentTextComesOutAsItsBlocksHoldIt_data() {
        QTest::addColumn<int>("characters");
        QTest::newRow("one at a time") << 1;
        QTest::newRow("seven") << 7;
        QTest::newRow("a thousand") << 1000;
        QTest::newRow("all at once") << (1 << 20);
    }
    void documentTextComesOutAsItsBlocksHoldIt() {
        QFETCH(int, characters);
        QTextDocument document;
        fillFragmented(document);
        const QString expected = textOfBlocks(document);
        QString text;
        int next = 0;
        while (next >= 0) {
            const qsizetype before = text.size();
            next = appendDocumentText(document, next, characters, text);
            QVERIFY(text.size() - before <= characters);
            if (next >= 0) {
                QCOMPARE(text.size() - before, qsizetype(characters));
                QCOMPARE(qsizetype(next), text.size());
            }
        }
        QCOMPARE(text, expected);
    }

    void documentTextFromAPositionAndAtTheEnd() {
        QTextDocument document;
        fillFragmented(document);
        const QString all = textOfBlocks(document);
        QString text;
        QCOMPARE(appendDocumentText(document, 100, 1 << 20, text), -1);
        QCOMPARE(text, all.mid(100));
        text.clear();
        QCOMPARE(appendDocumentText(document, int(all.size()), 10, text), -1);
        QVERIFY(text.isEmpty());
        QTextDocument empty;
        QCOMPARE(appendDocumentText(empty, 0, 10, text), -1);
        QVERIFY(text.isEmpty());
    }

    // ---- The pipeline ----------------------------------------------------------------

    void piecesAreWrittenInTheirOrder_data() { threadCounts(); }
    // Encoders that take longer or shorter at random still leave the pieces written in
    // the order they were given, each once; so does the giver's own thread when the
    // system has no thread to spare.
    void piecesAreWrittenInTheirOrder() {
        QFETCH(unsigned, encoders);
        std::string written;
        int writes = 0;
        {
            EncodingPipeline pipeline(
                [](const QString& text, std::string& bytes) {
                    thread_local std::mt19937 random(
                        std::hash<std::thread::id>()(std::this_thread::get_id()));
                    std::this_thread::sleep_for(std::chrono::microseconds(random() % 300));
                    bytes = text.toStdString();
                },
                [&](std::string_view bytes) {
                    written.append(bytes);
                    ++writes;
                    return true;
                },
                encoders);
            std::vector<QString*> texts;
            int given = 0;
            while (given < 200) {
                pipeline.takeFreeSlots(texts);
                QVERIFY(!texts.empty());
                // Leave the last slot unfilled now and then: it must come back free.
                std::size_t filled =
                    texts.size() > 1 && given % 2 ? texts.size() - 1 : texts.size();
                filled = std::min(filled, static_cast<std::size_t>(200 - given));
                for (std::size_t t = 0; t < texts.size(); ++t) {
                    if (t < filled) {
                        *texts[t] = "piece " + QString::number(given++) + ";";
                        pipeline.give(texts[t]);
                    } else {
                        pipeline.putBack(texts[t]);
                    }
                }
            }
            QVERIFY(pipeline.finish());
        }
        std::string expected;
        for (int i = 0; i < 200; ++i) expected += "piece " + std::to_string(i) + ";";
        QCOMPARE(written, expected);
        QCOMPARE(writes, 200);
    }

    // After a write fails nothing more is written, slots keep coming free so the giver
    // never waits for ever, and the end says it failed.
    void aFailedWriteDropsTheLaterPieces_data() { threadCounts(); }
    void aFailedWriteDropsTheLaterPieces() {
        QFETCH(unsigned, encoders);
        std::atomic<int> writes{0};
        EncodingPipeline pipeline(
            [](const QString& text, std::string& bytes) { bytes = text.toStdString(); },
            [&](std::string_view) { return ++writes < 3; }, encoders);
        std::vector<QString*> texts;
        for (int given = 0; given < 100;) {
            pipeline.takeFreeSlots(texts);
            for (QString* text : texts) {
                *text = QString::number(given++);
                pipeline.give(text);
            }
        }
        QVERIFY(!pipeline.finish());
        QVERIFY(pipeline.failed());
        QCOMPARE(writes.load(), 3);
    }

    void whatEncodingThrowsReachesTheOneWhoWaits_data() { threadCounts(); }
    // Storage running out while a piece is encoded stops the writing as a failed write
    // does, and the end throws it on.
    void whatEncodingThrowsReachesTheOneWhoWaits() {
        QFETCH(unsigned, encoders);
        std::atomic<int> writes{0};
        EncodingPipeline pipeline(
            [](const QString& text, std::string& bytes) {
                if (text == "5")
                    throw std::bad_alloc();
                bytes = text.toStdString();
            },
            [&](std::string_view bytes) {
                ++writes;
                return bytes < "5";
            },
            encoders);
        std::vector<QString*> texts;
        for (int given = 0; given < 9;) {
            pipeline.takeFreeSlots(texts);
            for (QString* text : texts) {
                *text = QString::number(given++);
                pipeline.give(text);
            }
        }
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc, pipeline.finish());
        QVERIFY(pipeline.failed());
        QVERIFY(writes.load() <= 5);
    }

    // A pipeline given up with pieces still queued ends without writing them.
    void anAbandonedPipelineEndsWithoutWritingTheRest() {
        std::atomic<int> writes{0};
        {
            EncodingPipeline pipeline(
                [](const QString&, std::string&) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                },
                [&](std::string_view) {
                    ++writes;
                    return true;
                });
            std::vector<QString*> texts;
            pipeline.takeFreeSlots(texts);
            for (QString* text : texts) pipeline.give(text);
        }
        QVERIFY(writes.load() <= 1);
    }

    // ---- The export --------------------------------------------------------------------

    // A text edited here and there (its storage in many fragments) exports as its blocks
    // say, in both formats.
    void anEditedTextExportsAsItsBlocksSay_data() {
        QTest::addColumn<int>("format");
        QTest::newRow("CR LF") << 0;
        QTest::newRow("LF") << 1;
    }
    void anEditedTextExportsAsItsBlocksSay() {
        QFETCH(int, format);
        writeFile(pathOf("in.bin"), numberedLines(120000) + "\x80\xe9\x01.");
        IMultiLineEdit view(101, nullptr, nullptr);
        view.importFromFile(pathOf("in.bin").toLocal8Bit().constData());
        QTextDocument& document = *editOf(view)->document();
        std::mt19937 random(11);
        QTextCursor cursor(&document);
        for (int edit = 0; edit < 50; ++edit) {
            cursor.setPosition(
                static_cast<int>(random() % static_cast<unsigned>(document.characterCount() - 1)));
            if (edit % 2) {
                cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 30);
                cursor.removeSelectedText();
            } else {
                cursor.insertText("new\nline\u00e9");
            }
        }
        const QString out = pathOf("edited.txt");
        const QByteArray expected = expectedExport(document, format);
        QCOMPARE(view.exportToFile(out.toLocal8Bit().constData(),
                                   static_cast<IMultiLineEdit::EOLFormat>(format)),
                 static_cast<unsigned long>(expected.size() - 1));
        QVERIFY(bytesOf(out) == expected);
    }

    // Bytes that cannot be kept (storage ran out) end the export with that exception,
    // whether the exporting thread or the writer meets it, and the text is the user's
    // again.
    void anExportThatThrowsUnlocksTheText_data() {
        QTest::addColumn<bool>("atRestart");
        QTest::newRow("room for the bytes, on the exporting thread") << true;
        QTest::newRow("the third piece, on the writer") << false;
    }
    void anExportThatThrowsUnlocksTheText() {
        QFETCH(bool, atRestart);
        struct ThrowingBytes : ExportBytes {
            bool atRestart = false;
            int pieces = 0;
            bool write(std::string_view) override {
                if (++pieces == 3 && !atRestart)
                    throw std::bad_alloc();
                return true;
            }
            bool restart(std::size_t) override {
                if (atRestart)
                    throw std::bad_alloc();
                return true;
            }
        };
        writeFile(pathOf("in.bin"), numberedLines(100000) + ".");
        IMultiLineEdit view(101, nullptr, nullptr);
        view.importFromFile(pathOf("in.bin").toLocal8Bit().constData());
        ThrowingBytes bytes;
        bytes.atRestart = atRestart;
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc, exportTextInPieces(*view.data(), 0, bytes));
        QVERIFY(!editOf(view)->isReadOnly());
        QCOMPARE(bytes.pieces, atRestart ? 0 : 3);
    }

    // The text changes between two of a worker's copies: the export starts again, and the
    // file holds the changed text whole, not a mixture.
    void aTextChangedDuringTheExportIsExportedAsItIsThen() {
        writeFile(pathOf("in.bin"), numberedLines(300000) + ".");
        IMultiLineEdit view(101, nullptr, nullptr);
        view.importFromFile(pathOf("in.bin").toLocal8Bit().constData());
        QPlainTextEdit* edit = editOf(view);
        const QString out = pathOf("changed.txt");
        std::atomic<unsigned long> written{0};
        std::atomic<bool> done{false};
        std::thread worker([&] {
            written = view.exportToFile(out.toLocal8Bit().constData());
            done = true;
        });
        // The worker's first call locks the text, the next one copies the first pieces;
        // the text needs several more. (A call counts as waiting a moment before it is
        // queued, and the worker may queue its next call at once.)
        const auto carryOutACall = [] {
            waitForPendingGuiCalls(1);
            while (pendingGuiCalls() > 0) QCoreApplication::processEvents();
        };
        carryOutACall();
        const bool locked = edit->isReadOnly();
        carryOutACall();
        QTextCursor start(edit->document());
        start.insertText("changed\n");
        while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        worker.join();
        QVERIFY(locked);
        const QByteArray expected = expectedExport(*edit->document(), 0);
        QVERIFY(expected.startsWith("changed\r\nline 0\r\n"));
        QCOMPARE(written.load(), static_cast<unsigned long>(expected.size() - 1));
        QVERIFY(bytesOf(out) == expected);
    }

    // Without room for another thread's stack the export still writes the whole text,
    // on the exporting thread.
    void anExportWithNoRoomForThreadsStillWritesTheText() {
        if (!kAddressSpaceCanBeLimited)
            QSKIP("the sanitizer's reservations leave no address space limit to set");
        writeFile(pathOf("in.bin"), numberedLines(50000) + ".");
        IMultiLineEdit view(101, nullptr, nullptr);
        view.importFromFile(pathOf("in.bin").toLocal8Bit().constData());
        const QByteArray expected = expectedExport(*editOf(view)->document(), 0);
        const QString out = pathOf("no-threads.txt");
        QVERIFY(limitAddressSpace(6 << 20));
        const unsigned long written = view.exportToFile(out.toLocal8Bit().constData());
        QVERIFY(liftLimit(RLIMIT_AS));
        QCOMPARE(written, static_cast<unsigned long>(expected.size() - 1));
        QVERIFY(bytesOf(out) == expected);
    }

    // A write that fails after many pieces (the file-size limit stands in for a full
    // disk) ends the export: nothing returned, the old file whole, no temporary file.
    void aWriteFailingAfterManyPiecesKeepsTheOldFile() {
        QTemporaryDir here;
        const QString out = here.filePath("old.txt");
        writeFile(out, "old contents");
        writeFile(pathOf("in.bin"), numberedLines(200000) + ".");
        IMultiLineEdit view(101, nullptr, nullptr);
        view.importFromFile(pathOf("in.bin").toLocal8Bit().constData());
        QVERIFY(limitFileSize(1 << 20));
        const unsigned long written = view.exportToFile(out.toLocal8Bit().constData());
        QVERIFY(liftLimit(RLIMIT_FSIZE));
        QCOMPARE(written, 0ul);
        QCOMPARE(bytesOf(out), QByteArray("old contents"));
        QCOMPARE(
            QDir(here.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"old.txt"});
        QVERIFY(!editOf(view)->isReadOnly());
    }
};

QTEST_MAIN(ViewExportTest)
#include "view_export_test.moc"
