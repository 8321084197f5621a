#pragma once

#include <cstddef>
#include <string>

// The class library's counted string. Here a value type over std::string: copies are
// cheap enough for names and messages, which is all the program keeps in it. It holds
// bytes, not characters; it may hold NUL bytes, but its C-string view ends at the first.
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

    IString& operator+=(const IString& tail);
    friend IString operator+(const IString& head, const IString& tail);
    friend bool operator==(const IString& a, const IString& b) { return a.text_ == b.text_; }
    friend bool operator!=(const IString& a, const IString& b) { return a.text_ != b.text_; }

private:
    std::string text_;
};
