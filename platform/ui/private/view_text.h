#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <string>

class CodePageTable;
class QTextDocument;

// How the text view keeps its bytes in Qt's document, and the conversions both ways.
//
// Qt's document costs a few microseconds for every block (paragraph) it holds, whatever
// its length, so the view does not give each line a block of its own: up to
// linesPerBlock lines share one block, joined by U+2028, Qt's line separator, which it
// draws as a line break. A line end is therefore either a block's end or a U+2028; both
// are one line end of the text (CR LF in format 0), and the byte positions of the view
// count each as 2 bytes whichever it is. A block that holds blockCharacters characters
// takes no further line, so that laying out a block (which Qt does whole, at every change
// and paint) stays about as cheap as laying out its longest line.

constexpr char16_t lineSeparator = 0x2028;
constexpr int linesPerBlock = 64;
constexpr int blockCharacters = 8192;

// Turns bytes into document text, piece after piece: line ends become U+2028 inside a
// block and '\n' (which the document makes a block's end) between blocks. Format 0: a
// CR LF pair, a lone CR and a lone LF are each a line end, a CR ending one piece and an
// LF beginning the next one included; format 1: an LF is the line end and a CR stays a
// character, shown as the code page's glyph for it.
class ViewTextDecoder {
  public:
    ViewTextDecoder(const CodePageTable& page, int format);

    QString decode(const char* bytes, std::size_t length);

  private:
    // Decodes whole groups of bytes from the start up to the first group that holds a line
    // end; returns the bytes decoded.
    std::size_t decodeGroups(const unsigned char* in, std::size_t length, char16_t* out) const;
    // The line end that follows a block of that length so far.
    QChar lineEnd(qsizetype blockLength);

    char16_t characters_[256];  // the code page's, with the line-end bytes marked
    bool asciiIsItself_;
    bool afterCarriageReturn_;
    int linesInBlock_ = 1;
    qsizetype blockLength_ = 0;  // characters of the open block from earlier pieces
};

// The document text of bytes given in one piece.
QString viewTextFromBytes(const CodePageTable& page, const char* bytes, std::size_t length,
                          int format);

// Appends the bytes of document text ('\n', U+2029 and U+2028 are line ends) to `bytes`,
// each line end as CR LF (format 0) or LF (format 1).
void appendBytesOfViewText(const CodePageTable& page, QStringView text, int format,
                           std::string& bytes);
std::string bytesFromViewText(const CodePageTable& page, const QString& text, int format);

// Room enough for the bytes of the whole document in any format (reserved, not touched).
std::size_t documentBytesBound(const QTextDocument& document);

// ---- Positions (line ends counting 2) ------------------------------------------------
// The line separators in a block's text.
int lineSeparatorsIn(QStringView text);
// The byte count of the whole text.
long documentByteLength(const QTextDocument& document);
// A byte offset to a document position; an offset inside a line end goes to the start of
// the next line, one past the end to the end.
int documentPosition(const QTextDocument& document, long offset);
// A document position to its byte offset.
long byteOffset(const QTextDocument& document, int position);
// The document position of the start of that line (0 is the first); the end of the
// document past the last line.
int lineStartPosition(const QTextDocument& document, unsigned long lineNumber);
