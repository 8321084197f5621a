#pragma once

class QString;
class QTextDocument;

// Appends up to `characters` characters of the document's text, from position `from` on,
// to `text`, copied straight out of the document's storage: each block's end is the
// paragraph separator U+2029 (view_text.h reads it as a line end), the last block's end is
// left out. Returns the position after the last character copied, or -1 when the text's
// end is reached.
//
// Unlike QTextBlock::text, which makes a string of each block, this copies once, whatever
// the blocks; and it takes at most `characters`, however long a block may be. Like
// document_filling.h it works on Qt's document from its private interface.
int appendDocumentText(const QTextDocument& document, int from, int characters, QString& text);
