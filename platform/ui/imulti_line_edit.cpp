#include "platform/ui/imulti_line_edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/base/iexception.h"
#include "platform/ui/private/byte_file.h"
#include "platform/ui/private/code_page.h"
#include "platform/ui/private/gui_thread.h"
#include "platform/ui/private/view_text.h"
#include "platform/ui/private/window_data.h"

namespace {

constexpr char endOfFile = 0x1A;

struct ViewData : IWindowData {
    explicit ViewData(unsigned long id) : IWindowData(id) {
        foregroundRole = QPalette::Text;
        backgroundRole = QPalette::Base;
    }
    QPlainTextEdit* edit() const { return static_cast<QPlainTextEdit*>(widget.data()); }
};

bool documentIsEmpty(const QTextDocument& document) {
    return document.characterCount() <= 1;
}

// A byte offset (line ends counting 2) to a document position (line ends counting 1).
int documentPosition(const QTextDocument& document, long offset) {
    long remaining = std::max(0L, offset);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const long length = block.length() - 1;  // without the block's line end
        if (remaining <= length)
            return block.position() + static_cast<int>(remaining);
        remaining -= length;
        if (!block.next().isValid())
            break;
        remaining -= 2;
        if (remaining < 0)
            return block.position() + static_cast<int>(length) + 1;
    }
    return document.characterCount() - 1;
}

long byteOffset(const QTextDocument& document, int position) {
    const QTextBlock block = document.findBlock(position);
    return static_cast<long>(position) + block.blockNumber();
}

bool clipboardHasText() {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime && mime->hasText();
}

// The selection to the clipboard; raises when there is none or the clipboard refuses it.
void copySelection(QPlainTextEdit* edit) {
    if (!edit->textCursor().hasSelection())
        throw IInvalidRequest("No text is selected");
    edit->copy();
    if (!clipboardHasText())
        throw IResourceExhausted("The clipboard did not take the text");
}

}  // namespace

const IMultiLineEdit::Style IMultiLineEdit::wordWrap(1u << 0);
const IMultiLineEdit::Style IMultiLineEdit::readOnly(1u << 1);
const IMultiLineEdit::Style IMultiLineEdit::border(1u << 2);
const IMultiLineEdit::Style IMultiLineEdit::verticalScroll(1u << 3);
const IMultiLineEdit::Style IMultiLineEdit::horizontalScroll(1u << 4);

IMultiLineEdit::Style IMultiLineEdit::defaultStyle() {
    return border | verticalScroll | horizontalScroll;
}

IMultiLineEdit::IMultiLineEdit(unsigned long id, IWindow* parent, IWindow*,
                               const IRectangle& initial, const Style& style)
    : IWindow(new ViewData(id)) {
    callOnGuiThread([&] {
        auto* edit = new QPlainTextEdit(
            parent && parent->data()->widget ? parent->data()->widget.data() : nullptr);
        data()->widget = edit;
        edit->setLineWrapMode(style.has(wordWrap) ? QPlainTextEdit::WidgetWidth
                                                  : QPlainTextEdit::NoWrap);
        edit->setReadOnly(style.has(readOnly));
        if (!style.has(border))
            edit->setFrameShape(QFrame::NoFrame);
        edit->setVerticalScrollBarPolicy(style.has(verticalScroll) ? Qt::ScrollBarAsNeeded
                                                                   : Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy(style.has(horizontalScroll) ? Qt::ScrollBarAsNeeded
                                                                       : Qt::ScrollBarAlwaysOff);
        if (!initial.isEmpty())
            edit->setGeometry(static_cast<int>(initial.minXMinY().x()),
                              static_cast<int>(initial.minXMinY().y()),
                              static_cast<int>(initial.size().width()),
                              static_cast<int>(initial.size().height()));
    });
}

IMultiLineEdit::~IMultiLineEdit() = default;

unsigned long IMultiLineEdit::importFromFile(const char* fileName, EOLFormat format) {
    const std::string name(fileName ? fileName : "");
    std::string bytes;
    if (!readWholeFile(name, bytes))
        throw IAccessError(("Unable to open file " + name).c_str());
    if (bytes.size() < 2)
        throw IAccessError(("File too short: " + name).c_str());
    return onGuiThread<unsigned long>([&] {
        const QString text =
            viewTextFromBytes(activeCodePageTable(), bytes.data(), bytes.size() - 1, format);
        static_cast<ViewData*>(data())->edit()->textCursor().insertText(text);
        return static_cast<unsigned long>(bytes.size() - 1);
    });
}

unsigned long IMultiLineEdit::exportToFile(const char* fileName, EOLFormat format) {
    std::string bytes;
    const bool empty = onGuiThread<bool>([&] {
        const QTextDocument& document = *static_cast<ViewData*>(data())->edit()->document();
        if (documentIsEmpty(document))
            return true;
        bytes = documentBytes(activeCodePageTable(), document, format);
        return false;
    });
    if (empty)
        return 0;
    const std::size_t textBytes = bytes.size();
    bytes += endOfFile;
    return writeWholeFile(fileName ? fileName : "", bytes) ? static_cast<unsigned long>(textBytes)
                                                           : 0;
}

IMultiLineEdit& IMultiLineEdit::removeAll() {
    callOnGuiThread([&] { static_cast<ViewData*>(data())->edit()->clear(); });
    return *this;
}

IMultiLineEdit& IMultiLineEdit::appendText(const char* text, unsigned long length,
                                           EOLFormat format) {
    const std::size_t count = length ? length : (text ? std::strlen(text) : 0);
    callOnGuiThread([&] {
        QPlainTextEdit* edit = static_cast<ViewData*>(data())->edit();
        QTextCursor end(edit->document());
        end.movePosition(QTextCursor::End);
        end.insertText(viewTextFromBytes(activeCodePageTable(), text, count, format));
    });
    return *this;
}

IString IMultiLineEdit::text() const {
    return onGuiThread<IString>([&] {
        return IString(documentBytes(activeCodePageTable(),
                                     *static_cast<ViewData*>(data())->edit()->document(), 0));
    });
}

unsigned long IMultiLineEdit::textLength() const {
    return onGuiThread<unsigned long>([&] {
        const QTextDocument& document = *static_cast<ViewData*>(data())->edit()->document();
        return static_cast<unsigned long>(document.characterCount() - 1 + document.blockCount() -
                                          1);
    });
}

IMultiLineEdit& IMultiLineEdit::moveCursorToLine(unsigned long lineNumber) {
    callOnGuiThread([&] {
        QPlainTextEdit* edit = static_cast<ViewData*>(data())->edit();
        QTextCursor cursor(edit->document());
        const QTextBlock block = edit->document()->findBlockByNumber(static_cast<int>(lineNumber));
        if (block.isValid())
            cursor.setPosition(block.position());
        else
            cursor.movePosition(QTextCursor::End);
        edit->setTextCursor(cursor);
    });
    return *this;
}

unsigned long IMultiLineEdit::cursorPosition() const {
    return onGuiThread<unsigned long>([&] {
        QPlainTextEdit* edit = static_cast<ViewData*>(data())->edit();
        return static_cast<unsigned long>(
            byteOffset(*edit->document(), edit->textCursor().position()));
    });
}

bool IMultiLineEdit::hasSelectedText() const {
    return onGuiThread<bool>(
        [&] { return static_cast<ViewData*>(data())->edit()->textCursor().hasSelection(); });
}

IString IMultiLineEdit::selectedText() const {
    return onGuiThread<IString>([&] {
        const QString selected =
            static_cast<ViewData*>(data())->edit()->textCursor().selectedText();
        return IString(bytesFromViewText(activeCodePageTable(), selected, 0));
    });
}

unsigned long IMultiLineEdit::selectedTextLength() const {
    return selectedText().length();
}

IMultiLineEdit& IMultiLineEdit::selectRange(const IRange& range) {
    callOnGuiThread([&] {
        QPlainTextEdit* edit = static_cast<ViewData*>(data())->edit();
        const QTextDocument& document = *edit->document();
        QTextCursor cursor(edit->document());
        cursor.setPosition(documentPosition(document, range.lowerBound()));
        cursor.setPosition(documentPosition(document, range.upperBound()), QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
    });
    return *this;
}

IMultiLineEdit& IMultiLineEdit::copy() {
    callOnGuiThread([&] { copySelection(static_cast<ViewData*>(data())->edit()); });
    return *this;
}

IMultiLineEdit& IMultiLineEdit::cut() {
    callOnGuiThread([&] {
        QPlainTextEdit* edit = static_cast<ViewData*>(data())->edit();
        copySelection(edit);
        edit->textCursor().removeSelectedText();
    });
    return *this;
}

IMultiLineEdit& IMultiLineEdit::paste() {
    callOnGuiThread([&] {
        if (!clipboardHasText())
            throw IInvalidRequest("The clipboard holds no text");
        static_cast<ViewData*>(data())->edit()->paste();
    });
    return *this;
}

IMultiLineEdit& IMultiLineEdit::undo() {
    callOnGuiThread([&] { static_cast<ViewData*>(data())->edit()->undo(); });
    return *this;
}

IMultiLineEdit& IMultiLineEdit::enableWordWrap(bool wrap) {
    callOnGuiThread([&] {
        static_cast<ViewData*>(data())->edit()->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth
                                                                     : QPlainTextEdit::NoWrap);
    });
    return *this;
}

bool IMultiLineEdit::isWordWrap() const {
    return onGuiThread<bool>([&] {
        return static_cast<ViewData*>(data())->edit()->lineWrapMode() != QPlainTextEdit::NoWrap;
    });
}
