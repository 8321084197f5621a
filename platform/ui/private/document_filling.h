#pragma once

class QString;
class QTextCursor;

// Inserts view text (view_text.h: '\n' between blocks, no other character that Qt's
// document takes for a block's end) at the cursor, replacing its selection, as
// QTextCursor::insertText does, and in the same edit block: the same text, blocks, formats,
// cursor positions and undo steps.
//
// QTextCursor::insertText looks at every character for a block's end, which costs more than
// twice the insertion itself; here the block ends are found with Qt's vectorised search and
// each block's text goes into the document's storage whole. That takes Qt's
// document from its private interface (Debian's qt6-base-private-dev), which belongs to
// exactly the Qt version the program is built with.
void insertViewText(QTextCursor& at, const QString& text);
