#pragma once

#include <QString>
#include <string>

class CodePageTable;
class QTextDocument;

// The conversions between the text view's bytes and its document.

// Bytes to document text: line ends become '\n' (format 0: CR LF, lone CR and lone LF;
// format 1: LF only, a CR stays a character and shows as the code page's glyph for it).
QString viewTextFromBytes(const CodePageTable& page, const char* bytes, std::size_t length,
                          int format);

// Document text ('\n' or U+2029 between lines) to bytes, each line end written as
// CR LF (format 0) or LF (format 1).
std::string bytesFromViewText(const CodePageTable& page, const QString& text, int format);

// The whole document as bytes in that format.
std::string documentBytes(const CodePageTable& page, const QTextDocument& document, int format);
