#pragma once

#include "platform/base/istring.h"
#include "platform/base/style.h"
#include "platform/ui/igeometry.h"
#include "platform/ui/iwindow.h"

// A plain-text view with undo, selection, clipboard, word wrap, font and colours.
//
// Its text is bytes of the active code page (DosQueryCp; IBM 437 or 850 built in),
// shown through that code page's character table: every byte but TAB, LF and CR shows
// as its glyph (0x14 as a pilcrow, 0x15 as a section sign...). Characters typed or
// pasted that the code page lacks come out as '?' wherever the text is read as bytes.
//
// Positions and lengths count bytes of the text as the view exports it in format
// cfText: each line end counts 2 (CR LF). The clipboard gets every line end as a line
// end ('\n') and every other character as the view shows it.
//
// Errors: the operations that can fail throw IException subclasses as stated; all of
// them go through the GUI thread like every window call (see IWindow), so a worker
// receives the exception on its own thread.
class IMultiLineEdit : public IWindow {
  public:
    // Line-end formats of import, export and appendText.
    enum EOLFormat {
        cfText = 0,  // CR LF, a lone CR and a lone LF each read as a line end; written CR LF
        noTran = 1,  // LF is the line end; CR is an ordinary byte; written LF
    };

    using Style = ::Style<IMultiLineEdit>;
    static const Style wordWrap;
    static const Style readOnly;
    static const Style border;
    static const Style verticalScroll;
    static const Style horizontalScroll;
    // Border, both scroll bars, no word wrap, editable, visible.
    static Style defaultStyle();

    // `parent` holds the view (normally a frame that takes it as its client); `owner`
    // is accepted for the program's calls. An empty rectangle leaves the placement to
    // the parent.
    IMultiLineEdit(unsigned long id, IWindow* parent, IWindow* owner,
                   const IRectangle& initial = IRectangle(), const Style& style = defaultStyle());
    ~IMultiLineEdit() override;

    // ---- Files -------------------------------------------------------------------
    // Reads the file in binary and inserts all its bytes but the last at the cursor, as
    // one change for undo. IAccessError when it cannot be opened or read or holds fewer
    // than 2 bytes (nothing is inserted then). Returns the number of bytes inserted.
    // Called from a worker, a big file goes in piece by piece with the GUI thread's event
    // loop running between the pieces: the window answers all along, while the view shows
    // the new text only once the last piece is in and the user cannot change the
    // half-loaded text (no typing, pasting, cutting or undoing) meanwhile.
    unsigned long importFromFile(const char* fileName, EOLFormat format = cfText);
    // 0 at once when the view holds no text (nothing is opened). Otherwise writes the
    // whole text with the format's line ends, then one byte 0x1A, and returns the number
    // of text bytes (without the 0x1A). 0 when the file cannot be opened or written.
    // Raises nothing. An existing file is replaced only once the new contents are
    // completely written (a temporary file beside it, then a rename). The device name
    // "PRN" (any case) is the default printer: the bytes are piped to `lp`. Called from a
    // worker, the text is read in pieces like the import, locked against the user
    // meanwhile; the bytes written are always one state of the text.
    unsigned long exportToFile(const char* fileName, EOLFormat format = cfText);

    // ---- Text --------------------------------------------------------------------
    IMultiLineEdit& removeAll();
    // Appends bytes at the end of the text; length 0 means up to the terminating NUL.
    IMultiLineEdit& appendText(const char* text, unsigned long length = 0,
                               EOLFormat format = cfText);
    // The whole text as bytes, line ends as CR LF.
    IString text() const;
    unsigned long textLength() const;
    // Puts the cursor at the start of that line (0 is the first), nothing selected.
    IMultiLineEdit& moveCursorToLine(unsigned long lineNumber);
    unsigned long cursorPosition() const;

    // ---- Selection and clipboard -------------------------------------------------
    bool hasSelectedText() const;
    // The selection as bytes, line ends as CR LF; empty when nothing is selected.
    IString selectedText() const;
    unsigned long selectedTextLength() const;
    // Selects from lowerBound up to upperBound; both are clamped to the text, so
    // IRange(0, textLength()) selects the whole text.
    IMultiLineEdit& selectRange(const IRange& range);
    // IInvalidRequest when nothing is selected; IResourceExhausted when the clipboard
    // does not take the text.
    IMultiLineEdit& copy();
    IMultiLineEdit& cut();
    // IInvalidRequest when the clipboard holds no text.
    IMultiLineEdit& paste();
    // Undoes the last change when there is one; otherwise nothing. While a worker's
    // import or export goes on, undo, paste and the removal of cut do nothing (cut still
    // copies).
    IMultiLineEdit& undo();

    // ---- Presentation ------------------------------------------------------------
    IMultiLineEdit& enableWordWrap(bool wrap = true);
    IMultiLineEdit& disableWordWrap() { return enableWordWrap(false); }
    bool isWordWrap() const;
};
