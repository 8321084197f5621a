#include "platform/ui/private/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/os2/dos_query_cp.h"
#include "platform/ui/private/code_page_tables.h"

CodePageTable::CodePageTable(const char16_t (&characters)[256]) : characters_(characters) {
    std::memset(bytes_, '?', sizeof bytes_);
    for (int b = 0; b < 256; ++b) bytes_[characters[b]] = static_cast<unsigned char>(b);
    // The glyph that a CR kept inside a line of the view shows as (see view_text.cpp),
    // unless a byte of the code page shows as it.
    if (std::find(characters, characters + 256, char16_t{0x266A}) == characters + 256)
        bytes_[0x266A] = 0x0D;
    // The view's line ends inside a block and between paragraphs read as the line end
    // they stand for.
    bytes_[0x2028] = '\n';
    bytes_[0x2029] = '\n';
    asciiIsItself_ = true;
    for (char16_t c = 0x20; c < 0x7F; ++c) asciiIsItself_ = asciiIsItself_ && characters[c] == c;
}

QString CodePageTable::decode(const char* bytes, std::size_t length) const {
    QString text(static_cast<qsizetype>(length), Qt::Uninitialized);
    QChar* out = text.data();
    for (std::size_t i = 0; i < length; ++i)
        out[i] = QChar(characters_[static_cast<unsigned char>(bytes[i])]);
    return text;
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

namespace {

// A code page that glibc's iconv knows, as a table like the built-in ones: each byte
// shows as its character; the bytes below 0x20 and 0x7F as the PC glyphs of the
// built-in tables; a byte with no character of its own (or one that another byte
// already shows) as a private-use character, so that every byte still comes back.
struct LoadedCodePage {
    char16_t characters[256];
    std::optional<CodePageTable> table;
};

char16_t characterOfByte(iconv_t converter, unsigned char byte) {
    char in = static_cast<char>(byte);
    char16_t out[4];
    char* inPointer = &in;
    char* outPointer = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) ==
        static_cast<std::size_t>(-1))
        return 0;
    return sizeof out - outLeft == sizeof(char16_t) ? out[0] : 0;
}

std::unique_ptr<LoadedCodePage> loadCodePage(unsigned long number) {
    iconv_t converter = iconv_open("UTF-16LE", ("IBM" + std::to_string(number)).c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        converter = iconv_open("UTF-16LE", ("CP" + std::to_string(number)).c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    auto page = std::make_unique<LoadedCodePage>();
    std::set<char16_t> used;
    for (int b = 0; b < 256; ++b) {
        const bool control = b < 0x20 || b == 0x7F;
        char16_t character =
            control ? codePage437[b] : characterOfByte(converter, static_cast<unsigned char>(b));
        if ((character == 0 && b != 0) || used.count(character))
            character = static_cast<char16_t>(0xF000 + b);
        used.insert(character);
        page->characters[b] = character;
    }
    iconv_close(converter);
    page->table.emplace(page->characters);
    return page;
}

const CodePageTable* iconvCodePage(unsigned long number) {
    static std::mutex mutex;
    static std::map<unsigned long, std::unique_ptr<LoadedCodePage>> loaded;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = loaded.find(number);
    if (found == loaded.end())
        found = loaded.emplace(number, loadCodePage(number)).first;
    return found->second ? &*found->second->table : nullptr;
}

}  // namespace

const CodePageTable& codePageTable(unsigned long number) {
    static const CodePageTable page437(codePage437);
    static const CodePageTable page850(codePage850);
    if (number == 850)
        return page850;
    if (number == 437 || number == 0)
        return page437;
    const CodePageTable* other = iconvCodePage(number);
    return other ? *other : page437;
}

const CodePageTable& activeCodePageTable() {
    return codePageTable(currentCodePage());
}
