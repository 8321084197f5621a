#include "platform/ui/private/view_text.h"

#include <QTextBlock>
#include <QTextDocument>

#include "platform/ui/private/code_page.h"

namespace {

// How a CR of format 1 text is kept inside a line: the PC glyph of 0x0D (the code page
// tables map it back to 0x0D).
constexpr char16_t keptCarriageReturn = 0x266A;

void appendLineEnd(std::string& bytes, int format) {
    if (format == 0)
        bytes += "\r\n";
    else
        bytes += '\n';
}

}  // namespace

QString viewTextFromBytes(const CodePageTable& page, const char* bytes, std::size_t length,
                          int format) {
    QString text;
    text.reserve(static_cast<qsizetype>(length));
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\n') {
            text += QLatin1Char('\n');
        } else if (byte == '\r') {
            if (format != 0) {
                text += QChar(keptCarriageReturn);
                continue;
            }
            text += QLatin1Char('\n');
            if (i + 1 < length && bytes[i + 1] == '\n')
                ++i;
        } else {
            text += page.character(byte);
        }
    }
    return text;
}

std::string bytesFromViewText(const CodePageTable& page, const QString& text, int format) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()) + 16);
    for (QChar character : text) {
        if (character == QLatin1Char('\n') || character == QChar::ParagraphSeparator ||
            character == QChar::LineSeparator)
            appendLineEnd(bytes, format);
        else
            bytes += static_cast<char>(page.byte(character));
    }
    return bytes;
}

std::string documentBytes(const CodePageTable& page, const QTextDocument& document, int format) {
    std::string bytes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            appendLineEnd(bytes, format);
        bytes += page.encode(block.text());
    }
    return bytes;
}
