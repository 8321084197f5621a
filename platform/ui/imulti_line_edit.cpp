/*
 * Puts the byte-based calls of the text view onto a Qt plain-text widget, which the constructor
 * creates and stores in the window's data. Later calls fetch that widget through ViewData::edit()
 * in a lambda run on the GUI thread; the lambdas capture locals by reference, so they must finish
 * before the method returns. Offsets and text are converted between code-page bytes and Qt's
 * characters on the way in and out. Import, export and text() hand the window data straight to the
 * piecewise helpers instead of wrapping the whole transfer in one GUI-thread call, so that a
 * worker's transfer can be split up.
 */
#include "platform/ui/imulti_line_edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <cstring>
#include <string>

#include "platform/base/iexception.h"
#include "platform/ui/private/code_page.h"
#include "platform/ui/private/gui_thread.h"
#include "platform/ui/private/printer_pipe.h"
#include "platform/ui/private/view_export.h"
#include "platform/ui/private/view_import.h"
#include "platform/ui/private/view_text.h"
#include "platform/ui/private/view_widget.h"
#include "platform/ui/private/window_data.h"

namespace {

// Written after the text on export and to the printer, and left out of the returned byte count.
constexpr char endOfFile = 0x1A;

struct ViewData : IWindowData {
    // The colour calls of IWindow write to these two palette roles, so they must be the ones a
    // text area paints with: Text for the characters and Base for the area behind them.
    explicit ViewData(unsigned long id) : IWindowData(id) {
        foregroundRole = QPalette::Text;
        backgroundRole = QPalette::Base;
    }
    ViewWidget* edit() const { return static_cast<ViewWidget*>(widget.data()); }
};

// Serves both as the check before a paste and as the check after a copy. The clipboard can have no
// mime data at all, hence the null test.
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

// The third parameter is ignored. A null parent, or one without a widget, gives a view without a
// Qt parent. Each style bit is tested by itself: the default style is 4 | 8 | 16 = 28, which lacks
// bits 1 and 2 and so gives an unwrapped, editable view.
IMultiLineEdit::IMultiLineEdit(unsigned long id, IWindow* parent, IWindow*,
                               const IRectangle& initial, const Style& style)
    : IWindow(new ViewData(id)) {
    callOnGuiThread([&] {
        auto* edit = new ViewWidget(parent && parent->data()->widget ? parent->data()->widget.data()
                                                                     : nullptr);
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
    return importFileInPieces(*data(), fileName ? fileName : "", format);
}

// A file goes to the helper together with the end byte. For the printer the whole text is gathered
// first, so a failed export returns 0 before anything is printed.
unsigned long IMultiLineEdit::exportToFile(const char* fileName, EOLFormat format) {
    const std::string name = fileName ? fileName : "";
    if (!isPrinterName(name))
        return exportTextToFile(*data(), format, name, std::string_view(&endOfFile, 1));
    std::string bytes;
    if (!exportTextInPieces(*data(), format, bytes))
        return 0;
    // The count is taken before the end byte is added: for the text "ab" three bytes are printed
    // and 2 is returned.
    const std::size_t textBytes = bytes.size();
    bytes += endOfFile;
    return printBytes(bytes) ? static_cast<unsigned long>(textBytes) : 0;
}

// Qt's clear() also drops the undo history, so undo() cannot bring this text back.
IMultiLineEdit& IMultiLineEdit::removeAll() {
    callOnGuiThread([&] { static_cast<ViewData*>(data())->edit()->clear(); });
    return *this;
}

IMultiLineEdit& IMultiLineEdit::appendText(const char* text, unsigned long length,
                                           EOLFormat format) {
    // A null text with length 0 counts as no bytes, so strlen never sees null. Pass the length
    // explicitly for text that contains NUL bytes.
    const std::size_t count = length ? length : (text ? std::strlen(text) : 0);
    const QString added = viewTextFromBytes(activeCodePageTable(), text, count, format);
    callOnGuiThread([&] {
        // A separate cursor on the document puts the text at the end wherever the user's cursor
        // stands, and leaves a selection from being replaced.
        QTextCursor end(static_cast<ViewData*>(data())->edit()->document());
        end.movePosition(QTextCursor::End);
        end.insertText(added);
    });
    return *this;
}

IString IMultiLineEdit::text() const {
    std::string bytes;
    exportTextInPieces(*data(), cfText, bytes);
    return IString(bytes);
}

unsigned long IMultiLineEdit::textLength() const {
    return onGuiThread<unsigned long>([&] {
        return static_cast<unsigned long>(
            documentByteLength(*static_cast<ViewData*>(data())->edit()->document()));
    });
}

IMultiLineEdit& IMultiLineEdit::moveCursorToLine(unsigned long lineNumber) {
    callOnGuiThread([&] {
        QPlainTextEdit* edit = static_cast<ViewData*>(data())->edit();
        QTextCursor cursor(edit->document());
        cursor.setPosition(lineStartPosition(*edit->document(), lineNumber));
        // A QTextCursor is a copy: moving it changes nothing in the view until it is set back.
        edit->setTextCursor(cursor);
    });
    return *this;
}

// Qt counts a line end as one character, the result counts it as two bytes. With the lines "ab"
// and "cd" and the cursor before "c", Qt's position is 3 and the result is 4.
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

// Qt marks line ends inside a selection with U+2029, so its string must go through the conversion
// before a caller can use it as bytes.
IString IMultiLineEdit::selectedText() const {
    return onGuiThread<IString>([&] {
        const QString selected =
            static_cast<ViewData*>(data())->edit()->textCursor().selectedText();
        return IString(bytesFromViewText(activeCodePageTable(), selected, 0));
    });
}

// Converts the whole selection just to count it; keep the result of selectedText() when both are
// needed.
unsigned long IMultiLineEdit::selectedTextLength() const {
    return selectedText().length();
}

IMultiLineEdit& IMultiLineEdit::selectRange(const IRange& range) {
    callOnGuiThread([&] {
        QPlainTextEdit* edit = static_cast<ViewData*>(data())->edit();
        const QTextDocument& document = *edit->document();
        QTextCursor cursor(edit->document());
        // The first call sets the anchor and the second moves only the cursor, which ends at the
        // upper bound. With the lines "ab" and "cd", the bytes 0 to 4 become positions 0 to 3:
        // "ab" and its line end. Equal bounds select nothing.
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

// Copies before it removes, so when the copy raises, the text is still in place.
IMultiLineEdit& IMultiLineEdit::cut() {
    callOnGuiThread([&] {
        ViewWidget* edit = static_cast<ViewData*>(data())->edit();
        copySelection(edit);
        if (!edit->isTextLocked())
            edit->textCursor().removeSelectedText();
    });
    return *this;
}

IMultiLineEdit& IMultiLineEdit::paste() {
    callOnGuiThread([&] {
        // Tested before the paste is tried, so a clipboard without text raises even while a
        // transfer has the text locked.
        if (!clipboardHasText())
            throw IInvalidRequest("The clipboard holds no text");
        static_cast<ViewData*>(data())->edit()->paste();
    });
    return *this;
}

IMultiLineEdit& IMultiLineEdit::undo() {
    callOnGuiThread([&] {
        ViewWidget* edit = static_cast<ViewData*>(data())->edit();
        if (!edit->isTextLocked())
            edit->undo();
    });
    return *this;
}

// Wrapping follows the widget's width and affects display only: no line ends enter the text, and
// byte offsets stay the same.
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
