#pragma once

#include <QPlainTextEdit>

class QMimeData;

// The text view's widget: Qt's plain-text editor, with two additions.
//
// The clipboard (and a drag) gets the selection as the view's bytes read: every line end,
// a block's end or a line separator inside a block, as a line end ('\n'), and every
// other character as it stands (Qt's own copy would also turn a no-break space, the
// glyph of a code-page byte, into a blank).
//
// While the layer loads or saves the text in pieces, with the event loop running between
// them, the text is locked: the user cannot type, paste, cut, drop or undo into the
// half-loaded (or half-saved) text. Locks nest. GUI thread only.
class ViewWidget : public QPlainTextEdit {
  public:
    explicit ViewWidget(QWidget* parent) : QPlainTextEdit(parent) {}

    void lockText();
    void unlockText();
    bool isTextLocked() const { return locks_ != 0; }

  protected:
    QMimeData* createMimeDataFromSelection() const override;

  private:
    int locks_ = 0;
    bool readOnlyBeforeLock_ = false;
};
