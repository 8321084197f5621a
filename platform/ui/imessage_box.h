#pragma once

#include "platform/base/istring.h"
#include "platform/base/style.h"
#include "platform/ui/iresource_id.h"

class IException;
class IWindow;

// A modal message box (Qt's own widget box, not the desktop's native one).
//
// Owner: a frame (the box is centred on it and blocks it) or the desktop window / null
// (no parent). Without a title of its own the box takes the owner frame's title text.
//
// show() returns when the user closes the box, with the old platform's result numbers.
// From a worker thread the box is built and run by the GUI thread while the worker
// waits (see IWindow). While the box is open the GUI thread carries out other threads'
// window calls.
class IMessageBox {
  public:
    enum Response {
        unknown = 0,
        ok = 1,
        cancel = 2,
        abort = 3,
        retry = 4,
        ignore = 5,
        yes = 6,
        no = 7
    };

    // Style bits: one button set, one icon, modality; combine with |.
    using Style = ::Style<IMessageBox>;
    static const Style okButton;
    static const Style okCancelButton;
    static const Style cancelButton;
    static const Style yesNoButton;
    static const Style yesNoCancelButton;
    static const Style retryCancelButton;
    static const Style abortRetryIgnoreButton;
    static const Style noIcon;
    static const Style informationIcon;
    static const Style queryIcon;
    static const Style warningIcon;
    static const Style errorIcon;
    static const Style applicationModal;
    static const Style systemModal;
    static const Style moveable;
    // OK button, information icon, application modal, moveable.
    static Style defaultStyle();

    explicit IMessageBox(IWindow* owner);
    ~IMessageBox();

    IMessageBox& setTitle(const char* title);
    IMessageBox& setTitle(const IResourceId& title);  // IAccessError when no such string

    // The help id is accepted and not used (no help button is shown).
    Response show(const char* text, const Style& style = defaultStyle(), unsigned long helpId = 0);
    Response show(const IResourceId& text, const Style& style = defaultStyle(),
                  unsigned long helpId = 0);
    // The library's box for an exception: its most recent text, the error icon, OK, or
    // Retry and Cancel when the exception is recoverable.
    Response show(const IException& exception, unsigned long helpId = 0);

  private:
    IWindow* owner_;
    IString title_;
    bool hasTitle_ = false;
};
