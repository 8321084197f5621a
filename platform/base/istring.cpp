#include "platform/base/istring.h"

IString& IString::operator+=(const IString& tail) {
    text_ += tail.text_;
    return *this;
}

IString operator+(const IString& head, const IString& tail) {
    IString joined(head);
    joined += tail;
    return joined;
}
