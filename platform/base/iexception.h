#pragma once

#include <exception>
#include <string>
#include <vector>

// The class library's exception family. Every error of the window layer, the resource
// library and the file operations of the view reaches the program as one of these.
//
// An exception carries a stack of texts: the constructor's text is the first (the bottom
// of the stack), each addText puts a newer one on top. text(0) is the most recent,
// text(textCount() - 1) the first one added. It also carries an error id (0 when the
// raiser has none) and whether the failed operation may be retried (isRecoverable).
// name() is the class name, e.g. "IAccessError"; each subclass overrides it.
//
// Exceptions are values: copy them freely, throw them by value, catch by reference.
class IException : public std::exception {
  public:
    enum Severity { unrecoverable, recoverable };

    // A null errorText starts the exception with no text at all (textCount() == 0).
    explicit IException(const char* errorText, unsigned long errorId = 0,
                        Severity severity = unrecoverable);
    ~IException() override;

    IException& addText(const char* errorText);
    // Index 0 is the most recent text. An index past the stack gives "".
    const char* text(unsigned long index = 0) const;
    unsigned long textCount() const;

    unsigned long errorId() const { return errorId_; }
    IException& setErrorId(unsigned long errorId);

    bool isRecoverable() const { return severity_ == recoverable; }
    IException& setSeverity(Severity severity);

    virtual const char* name() const;
    // The most recent text, or the class name when there is none.
    const char* what() const noexcept override;

  private:
    std::vector<std::string> texts_;  // texts_[0] is the first text added
    unsigned long errorId_;
    Severity severity_;
};

// A file, device or resource could not be reached (not found, not readable, too short...).
class IAccessError : public IException {
  public:
    using IException::IException;
    const char* name() const override;
};

// The object was asked something that its state does not allow (e.g. copy with nothing
// selected, paste with no text on the clipboard).
class IInvalidRequest : public IException {
  public:
    using IException::IException;
    const char* name() const override;
};

// An argument is out of its range.
class IInvalidParameter : public IException {
  public:
    using IException::IException;
    const char* name() const override;
};

// Memory could not be allocated.
class IOutOfMemory : public IException {
  public:
    using IException::IException;
    const char* name() const override;
};

// A system resource (a window, a thread, a clipboard slot...) could not be obtained.
class IResourceExhausted : public IException {
  public:
    using IException::IException;
    const char* name() const override;
};

// A device (file system, printer pipe) reported an error while in use.
class IDeviceError : public IException {
  public:
    using IException::IException;
    const char* name() const override;
};
