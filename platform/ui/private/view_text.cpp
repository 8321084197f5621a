#include "platform/ui/private/view_text.h"

#include <emmintrin.h>

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "platform/ui/private/code_page.h"

namespace {

// How a CR of format 1 text is kept inside a line: the PC glyph of 0x0D (the code page
// tables map it back to 0x0D).
constexpr char16_t keptCarriageReturn = 0x266A;

// The decoder's mark for the bytes that end a line; no code page byte shows as it.
constexpr char16_t lineEndMark = 0xFFFF;

// Text is converted sixteen characters at a time, a group, with no branch inside a group
// (a branch per character that goes now one way, now the other, costs more than the
// conversion): a group of printable ASCII (0x20-0x7E), which a code page like 437 or 850
// shows as itself, goes through SSE2 whole; any other group goes through the code page's
// table. A group that holds a line end keeps the characters before it; the line end goes
// one character at a time, and the groups go on right after it.
constexpr std::size_t groupSize = 16;

bool isPrintableGroup(const unsigned char* in) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x1F)),
                                            _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x7F)));
    return _mm_movemask_epi8(printable) == 0xFFFF;
}

void widenGroup(const unsigned char* in, char16_t* out) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
}

__m128i printableCharacters(const char16_t* in) {
    const __m128i characters = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    return _mm_and_si128(_mm_cmpgt_epi16(characters, _mm_set1_epi16(0x1F)),
                         _mm_cmplt_epi16(characters, _mm_set1_epi16(0x7F)));
}

bool isPrintableGroup(const char16_t* in) {
    const __m128i printable = _mm_and_si128(printableCharacters(in), printableCharacters(in + 8));
    return _mm_movemask_epi8(printable) == 0xFFFF;
}

void narrowGroup(const char16_t* in, char* out) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(first, second));
}

// Bit k set where the group's character or byte k is `mark`.
unsigned groupMarks(const char16_t* group, char16_t mark) {
    const __m128i marks = _mm_set1_epi16(static_cast<short>(mark));
    const __m128i first =
        _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(group)), marks);
    const __m128i second =
        _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(group + 8)), marks);
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(first, second)));
}

unsigned groupMarks(const char* group, char mark) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(group));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(mark))));
}

std::size_t firstMark(unsigned marks) {
    return static_cast<std::size_t>(__builtin_ctz(marks));
}

// The index in a block's text where that byte offset into it falls; an offset inside a
// line separator's two bytes falls after it.
int indexOfByte(QStringView text, long offset) {
    qsizetype index = 0;
    while (index < text.size() && offset > 0) {
        offset -= text[index] == lineSeparator ? 2 : 1;
        ++index;
    }
    return static_cast<int>(index);
}

// The index in a block's text where its line `line` (0 is the block's first) starts.
int indexOfLine(QStringView text, int line) {
    qsizetype index = 0;
    while (line > 0) {
        if (text[index++] == lineSeparator)
            --line;
    }
    return static_cast<int>(index);
}

}  // namespace

ViewTextDecoder::ViewTextDecoder(const CodePageTable& page, int format)
    : asciiIsItself_(page.showsAsciiAsItself()), afterCarriageReturn_(false) {
    for (int b = 0; b < 256; ++b)
        characters_[b] = page.character(static_cast<unsigned char>(b)).unicode();
    characters_[static_cast<unsigned char>('\n')] = lineEndMark;
    characters_[static_cast<unsigned char>('\r')] = format == 0 ? lineEndMark : keptCarriageReturn;
}

QChar ViewTextDecoder::lineEnd(qsizetype blockLength) {
    if (linesInBlock_ < linesPerBlock && blockLength < blockCharacters) {
        ++linesInBlock_;
        return QChar(lineSeparator);
    }
    linesInBlock_ = 1;
    return QChar(u'\n');
}

std::size_t ViewTextDecoder::decodeGroups(const unsigned char* in, std::size_t length,
                                          char16_t* out) const {
    std::size_t done = 0;
    for (; done + groupSize <= length; done += groupSize) {
        if (asciiIsItself_ && isPrintableGroup(in + done)) {
            widenGroup(in + done, out + done);
            continue;
        }
        for (std::size_t k = done; k < done + groupSize; ++k) out[k] = characters_[in[k]];
        const unsigned lineEnds = groupMarks(out + done, lineEndMark);
        if (lineEnds != 0)
            return done + firstMark(lineEnds);
    }
    return done;
}

QString ViewTextDecoder::decode(const char* bytes, std::size_t length) {
    // Each byte gives at most one character: the text is cut to size at the end.
    QString text(static_cast<qsizetype>(length), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = begin;
    qsizetype blockBegin = -blockLength_;  // the open block began in an earlier piece
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    const bool carriageReturnEndsLines =
        characters_[static_cast<unsigned char>('\r')] == lineEndMark;
    std::size_t i = 0;
    while (i < length) {
        const std::size_t decoded = decodeGroups(in + i, length - i, out);
        i += decoded;
        out += decoded;
        // One at a time: the line end that stopped the groups, or the last bytes.
        const std::size_t stop = length - i >= groupSize ? i + 1 : length;
        for (; i < stop; ++i) {
            const char16_t character = characters_[in[i]];
            if (character != lineEndMark) {
                *out++ = character;
                continue;
            }
            // An LF right after a CR that ended a line ends the same line.
            const bool afterCarriageReturn =
                i == 0 ? afterCarriageReturn_ : carriageReturnEndsLines && in[i - 1] == '\r';
            if (in[i] == '\n' && afterCarriageReturn)
                continue;
            const qsizetype at = out - begin;
            const QChar end = lineEnd(at - blockBegin);
            *out++ = end.unicode();
            if (end == u'\n')
                blockBegin = at + 1;
        }
    }
    if (length != 0)
        afterCarriageReturn_ = carriageReturnEndsLines && in[length - 1] == '\r';
    text.truncate(out - begin);
    blockLength_ = text.size() - blockBegin;
    return text;
}

QString viewTextFromBytes(const CodePageTable& page, const char* bytes, std::size_t length,
                          int format) {
    return ViewTextDecoder(page, format).decode(bytes, length);
}

void appendBytesOfViewText(const CodePageTable& page, QStringView text, int format,
                           std::string& bytes) {
    // Through a small buffer, since a line end takes two bytes in format 0; with room for
    // a group of line ends (the last characters can be as many).
    char buffer[8192];
    char* const full = buffer + sizeof buffer - 2 * groupSize;
    char* out = buffer;
    const auto makeRoom = [&] {
        if (out >= full) {
            bytes.append(buffer, static_cast<std::size_t>(out - buffer));
            out = buffer;
        }
    };
    const auto* in = reinterpret_cast<const char16_t*>(text.data());
    const std::size_t length = static_cast<std::size_t>(text.size());
    const bool asciiIsItself = page.showsAsciiAsItself();
    std::size_t i = 0;
    for (; i + groupSize <= length; i += groupSize, out += groupSize) {
        makeRoom();
        if (asciiIsItself && isPrintableGroup(in + i)) {
            narrowGroup(in + i, out);
            continue;
        }
        for (std::size_t k = 0; k < groupSize; ++k)
            out[k] = static_cast<char>(page.byte(QChar(in[i + k])));
        const unsigned lineEnds = format == 0 ? groupMarks(out, '\n') : 0;
        if (lineEnds == 0)
            continue;
        // The bytes before the first line end stand; it takes two, and the groups go on
        // after it.
        const std::size_t first = firstMark(lineEnds);
        out[first] = '\r';
        out[first + 1] = '\n';
        i += first + 1 - groupSize;
        out += first + 2 - groupSize;
    }
    // The last characters one at a time.
    makeRoom();
    for (; i < length; ++i) {
        const unsigned char byte = page.byte(QChar(in[i]));
        if (byte == '\n' && format == 0)
            *out++ = '\r';
        *out++ = static_cast<char>(byte);
    }
    bytes.append(buffer, static_cast<std::size_t>(out - buffer));
}

std::string bytesFromViewText(const CodePageTable& page, const QString& text, int format) {
    std::string bytes;
    appendBytesOfViewText(page, text, format, bytes);
    return bytes;
}

std::size_t documentBytesBound(const QTextDocument& document) {
    return 2 * static_cast<std::size_t>(document.characterCount()) + 2;
}

int lineSeparatorsIn(QStringView text) {
    return static_cast<int>(std::count(text.begin(), text.end(), QChar(lineSeparator)));
}

long documentByteLength(const QTextDocument& document) {
    long separators = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        separators += lineSeparatorsIn(block.text());
    return static_cast<long>(document.characterCount()) - 1 + document.blockCount() - 1 +
           separators;
}

int documentPosition(const QTextDocument& document, long offset) {
    long remaining = std::max(0L, offset);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const long length = static_cast<long>(text.size()) + lineSeparatorsIn(text);
        if (remaining <= length)
            return block.position() + indexOfByte(text, remaining);
        remaining -= length;
        if (!block.next().isValid())
            break;
        remaining -= 2;  // the block's end
        if (remaining < 0)
            return block.position() + static_cast<int>(text.size()) + 1;
    }
    return document.characterCount() - 1;
}

long byteOffset(const QTextDocument& document, int position) {
    const QTextBlock at = document.findBlock(position);
    long separators = 0;
    for (QTextBlock block = document.begin(); block.isValid() && block != at; block = block.next())
        separators += lineSeparatorsIn(block.text());
    const QString text = at.text();
    const qsizetype inBlock = std::min<qsizetype>(position - at.position(), text.size());
    return static_cast<long>(position) + at.blockNumber() + separators +
           lineSeparatorsIn(QStringView(text).left(inBlock));
}

int lineStartPosition(const QTextDocument& document, unsigned long lineNumber) {
    unsigned long remaining = lineNumber;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const unsigned long lines = 1 + static_cast<unsigned long>(lineSeparatorsIn(text));
        if (remaining < lines)
            return block.position() + indexOfLine(text, static_cast<int>(remaining));
        remaining -= lines;
    }
    return document.characterCount() - 1;
}
