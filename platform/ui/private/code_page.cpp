#include "platform/ui/private/code_page.h"

#include "platform/os2/dos_query_cp.h"
#include "platform/ui/private/code_page_tables.h"

#include <cstdint>
#include <cstring>

CodePageTable::CodePageTable(const char16_t (&characters)[256]) : characters_(characters) {
    std::memset(bytes_, '?', sizeof bytes_);
    for (int b = 0; b < 256; ++b)
        bytes_[characters[b]] = static_cast<unsigned char>(b);
    // The glyph that a CR kept inside a line of the view shows as (see view_text.cpp).
    bytes_[0x266A] = 0x0D;
}

unsigned char CodePageTable::byte(QChar character) const { return bytes_[character.unicode()]; }

QString CodePageTable::decode(const char* bytes, std::size_t length) const {
    QString text(static_cast<qsizetype>(length), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t i = 0; i < length; ++i)
        out[i] = QChar(characters_[static_cast<unsigned char>(bytes[i])]);
    return text;
}

std::string CodePageTable::encode(const QString& text) const {
    std::string bytes(static_cast<std::size_t>(text.size()), '\0');
    const QChar* in = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(bytes_[in[i].unicode()]);
    return bytes;
}

namespace {

// The process's current code page, 0 when none is configured.
unsigned long currentCodePage() {
    std::uint32_t pages[8];
    std::uint32_t filled = 0;
    if (DosQueryCp(sizeof pages, pages, &filled) != 0 || filled < sizeof pages[0])
        return 0;
    return pages[0];
}

}  // namespace

const CodePageTable& codePageTable(unsigned long number) {
    static const CodePageTable page437(codePage437);
    static const CodePageTable page850(codePage850);
    return number == 850 ? page850 : page437;
}

const CodePageTable& activeCodePageTable() { return codePageTable(currentCodePage()); }
