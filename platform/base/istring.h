#pragma once

#include <cstddef>
#include <string>

// The class library's counted string. Here a value type over std::string: copies are
// cheap enough for names and messages, which is all the program keeps in it. It holds
// bytes, not characters; it may hold NUL bytes, but its C-string view ends at the first.
// A character test for the strip operations: a C-style function that says yes (not 0)
// or no (0) for a character code, e.g. isWhiteSpace.
class IStringTest {
  public:
    using Function = int (*)(int);
    explicit IStringTest(Function test) : test_(test) {}
    bool test(unsigned char character) const { return test_(character) != 0; }

  private:
    Function test_;
};

// Nonzero for TAB, LF, VT, FF, CR and blank: the C locale's white space. Bytes from
// 128 to 255 are not white space.
int isWhiteSpace(int character);

namespace IStringEnum {
enum StripMode { leading, trailing, both };
}

class IString {
  public:
    IString() = default;
    IString(const char* text) : text_(text ? text : "") {}
    IString(const char* text, std::size_t length) : text_(text, length) {}
    IString(const std::string& text) : text_(text) {}

    const char* c_str() const { return text_.c_str(); }
    operator const char*() const { return text_.c_str(); }
    const std::string& asStdString() const { return text_; }

    std::size_t length() const { return text_.size(); }
    std::size_t size() const { return text_.size(); }
    bool isEmpty() const { return text_.empty(); }

    // ---- Positions are 1-based; 0 in a result means "not found". ----------------

    // The first occurrence of `pattern` that starts at startPos or later.
    std::size_t indexOf(const IString& pattern, std::size_t startPos = 1) const;
    // The last occurrence that starts at startPos or earlier; a start beyond the end
    // counts as the end.
    std::size_t lastIndexOf(const IString& pattern, std::size_t startPos = npos) const;
    std::size_t lastIndexOf(char pattern, std::size_t startPos = npos) const;

    // From startPos to the end, or `length` characters of it; empty past the end.
    IString subString(std::size_t startPos) const;
    IString subString(std::size_t startPos, std::size_t length) const;

    // Replaces occurrences of `pattern` from startPos on, left to right, at most
    // maxChanges of them. A start of 0 counts as 1; a start beyond the end, or with
    // fewer characters left than the pattern has, changes nothing.
    IString& change(const IString& pattern, const IString& replacement, std::size_t startPos = 1,
                    std::size_t maxChanges = npos);
    // Deletes from startPos to the end, or `count` characters from startPos.
    IString& remove(std::size_t startPos);
    IString& remove(std::size_t startPos, std::size_t count);

    // Removes white space from both ends.
    IString& strip();
    // Removes the longest run at the chosen end(s) of characters that pass the test,
    // or that are among `characters`.
    IString& stripWithTest(const IStringTest& test,
                           IStringEnum::StripMode mode = IStringEnum::both);
    IString& stripCharacters(const IString& characters,
                             IStringEnum::StripMode mode = IStringEnum::both);

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    IString& operator+=(const IString& tail);
    friend IString operator+(const IString& head, const IString& tail);
    friend bool operator==(const IString& a, const IString& b) { return a.text_ == b.text_; }
    friend bool operator!=(const IString& a, const IString& b) { return a.text_ != b.text_; }

  private:
    std::string text_;
};
