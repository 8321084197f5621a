/*
 * Turns 1-based positions into std::string offsets on the way in and adds 1 on the way out, so
 * that 0 is free to mean "not found". Searches and subString leave the string as it is; change,
 * remove and the strip calls edit it in place and return it for chaining. The strip calls all end
 * in stripBy and differ only in the test they pass.
 */
#include "platform/base/istring.h"

#include <algorithm>

IString& IString::operator+=(const IString& tail) {
    text_ += tail.text_;
    return *this;
}

IString operator+(const IString& head, const IString& tail) {
    IString joined(head);
    joined += tail;
    return joined;
}

int isWhiteSpace(int character) {
    return character == ' ' || (character >= '\t' && character <= '\r');
}

std::size_t IString::indexOf(const IString& pattern, std::size_t startPos) const {
    const std::size_t from = startPos == 0 ? 0 : startPos - 1;
    // An offset equal to the size goes on, so an empty pattern is found at 4 in "abc" but not from
    // 5.
    if (from > text_.size())
        return 0;
    const std::size_t found = text_.find(pattern.text_, from);
    return found == std::string::npos ? 0 : found + 1;
}

std::size_t IString::lastIndexOf(const IString& pattern, std::size_t startPos) const {
    if (text_.empty() || startPos == 0)
        return 0;
    // The return above keeps this subtraction from wrapping. For "abcabc" and npos, from is 5;
    // rfind of "abc" gives 3, and the result is 4.
    const std::size_t from = std::min(startPos, text_.size()) - 1;
    const std::size_t found = text_.rfind(pattern.text_, from);
    return found == std::string::npos ? 0 : found + 1;
}

std::size_t IString::lastIndexOf(char pattern, std::size_t startPos) const {
    // The length is given because a lone char has no NUL after it.
    return lastIndexOf(IString(&pattern, 1), startPos);
}

IString IString::subString(std::size_t startPos) const {
    return subString(startPos, npos);
}

IString IString::subString(std::size_t startPos, std::size_t length) const {
    const std::size_t from = startPos == 0 ? 0 : startPos - 1;
    // substr would throw for an offset past the size.
    if (from >= text_.size())
        return IString();
    return IString(text_.substr(from, length));
}

IString& IString::change(const IString& pattern, const IString& replacement, std::size_t startPos,
                         std::size_t maxChanges) {
    // An empty pattern matches without using up text, so the loop would run on to maxChanges.
    if (pattern.text_.empty())
        return *this;
    std::size_t at = startPos == 0 ? 0 : startPos - 1;
    for (std::size_t changes = 0; changes < maxChanges; ++changes) {
        // The first test keeps the unsigned subtraction from wrapping.
        if (at > text_.size() || text_.size() - at < pattern.text_.size())
            break;
        at = text_.find(pattern.text_, at);
        if (at == std::string::npos)
            break;
        text_.replace(at, pattern.text_.size(), replacement.text_);
        // Inserted text is not searched again: "a" to "aa" turns "aba" into "aabaa" and ends.
        at += replacement.text_.size();
    }
    return *this;
}

IString& IString::remove(std::size_t startPos) {
    return remove(startPos, npos);
}

IString& IString::remove(std::size_t startPos, std::size_t count) {
    const std::size_t from = startPos == 0 ? 0 : startPos - 1;
    if (from < text_.size())
        text_.erase(from, count);
    return *this;
}

IString& IString::strip() {
    return stripWithTest(IStringTest(isWhiteSpace));
}

namespace {

template <typename Test>
void stripBy(std::string& text, IStringEnum::StripMode mode, Test passes) {
    // A text that passes throughout is emptied here, and the leading step then finds nothing.
    if (mode != IStringEnum::leading) {
        std::size_t end = text.size();
        while (end > 0 && passes(static_cast<unsigned char>(text[end - 1]))) --end;
        text.erase(end);
    }
    if (mode != IStringEnum::trailing) {
        std::size_t begin = 0;
        while (begin < text.size() && passes(static_cast<unsigned char>(text[begin]))) ++begin;
        text.erase(0, begin);
    }
}

}  // namespace

IString& IString::stripWithTest(const IStringTest& test, IStringEnum::StripMode mode) {
    stripBy(text_, mode, [&](unsigned char c) { return test.test(c); });
    return *this;
}

IString& IString::stripCharacters(const IString& characters, IStringEnum::StripMode mode) {
    stripBy(text_, mode, [&](unsigned char c) {
        return characters.text_.find(static_cast<char>(c)) != std::string::npos;
    });
    return *this;
}
