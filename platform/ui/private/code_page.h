#pragma once

#include <QString>
#include <string>

// One single-byte code page: the character each byte shows as, and back.
class CodePageTable {
  public:
    explicit CodePageTable(const char16_t (&characters)[256]);

    QChar character(unsigned char byte) const { return QChar(characters_[byte]); }
    // The byte of that character; '?' for a character the code page lacks. The line
    // separator U+2028 and the paragraph separator U+2029 give LF, like '\n' itself.
    unsigned char byte(QChar character) const { return bytes_[character.unicode()]; }
    // True when every printable ASCII byte (0x20-0x7E) shows as that ASCII character.
    bool showsAsciiAsItself() const { return asciiIsItself_; }

    // Whole strings, byte for byte; no line-end handling.
    QString decode(const char* bytes, std::size_t length) const;
    QString decode(const std::string& bytes) const { return decode(bytes.data(), bytes.size()); }

  private:
    const char16_t* characters_;
    unsigned char bytes_[65536];  // reverse table; '?' where no byte maps
    bool asciiIsItself_;
};

// The code page of the process (DosQueryCp's first entry): 437 and 850 are built in;
// another one comes from glibc's iconv when it knows the code page. 437 stands in when
// no code page is configured or iconv does not know it. Any thread.
const CodePageTable& activeCodePageTable();
const CodePageTable& codePageTable(unsigned long number);
