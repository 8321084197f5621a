/*
 * Texts go on at the back of one vector and are read from the back, so the newest answers both
 * text(0) and what().
 */
#include "platform/base/iexception.h"

IException::IException(const char* errorText, unsigned long errorId, Severity severity)
    : errorId_(errorId), severity_(severity) {
    if (errorText)
        texts_.emplace_back(errorText);
}

IException::~IException() = default;

IException& IException::addText(const char* errorText) {
    // Unlike in the constructor, null still adds an entry, an empty one: textCount() grows and
    // what() gives "".
    texts_.emplace_back(errorText ? errorText : "");
    return *this;
}

const char* IException::text(unsigned long index) const {
    if (index >= texts_.size())
        return "";
    // With three texts, index 0 reads texts_[2] and index 2 reads texts_[0]. The pointer may
    // dangle after the next addText.
    return texts_[texts_.size() - 1 - index].c_str();
}

unsigned long IException::textCount() const {
    return texts_.size();
}

IException& IException::setErrorId(unsigned long errorId) {
    errorId_ = errorId;
    return *this;
}

IException& IException::setSeverity(Severity severity) {
    severity_ = severity;
    return *this;
}

const char* IException::name() const {
    return "IException";
}

const char* IException::what() const noexcept {
    // name() is virtual, so an IAccessError without texts gives "IAccessError".
    return texts_.empty() ? name() : texts_.back().c_str();
}

const char* IAccessError::name() const {
    return "IAccessError";
}
const char* IInvalidRequest::name() const {
    return "IInvalidRequest";
}
const char* IInvalidParameter::name() const {
    return "IInvalidParameter";
}
const char* IOutOfMemory::name() const {
    return "IOutOfMemory";
}
const char* IResourceExhausted::name() const {
    return "IResourceExhausted";
}
const char* IDeviceError::name() const {
    return "IDeviceError";
}
