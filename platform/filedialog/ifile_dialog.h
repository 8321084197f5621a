#pragma once

#include "platform/base/istring.h"
#include "platform/base/style.h"

class IWindow;

// The modal file dialog in its open form or its save-as form: Qt's own widget dialog, not
// the desktop's native one, so it behaves the same everywhere and tests can answer it.
//
// The initial file name decides where the dialog starts. A name whose last part holds a
// wildcard ('*' or '?'), "DIR/PATTERN", opens in DIR and lists only the names matching
// PATTERN; without a wildcard, "DIR/NAME" opens in DIR with NAME proposed in the name
// field. An empty DIR, or a name without '/', means the current directory.
//
// The save-as form does not ask before an existing file is chosen: the program asks
// itself when it writes the file.
//
// Threads: shown by the GUI thread; a call from another thread waits until the GUI thread
// has shown it and the user has closed it.
class IFileDialog {
  public:
    class Settings {
      public:
        // The open form, no title, no file name: the platform's defaults apply.
        Settings() = default;

        Settings& setOpenDialog();
        Settings& setSaveAsDialog();
        Settings& setTitle(const char* title);
        Settings& setFileName(const char* fileName);

        bool isSaveAsDialog() const { return saveAs_; }
        const IString& title() const { return title_; }
        const IString& fileName() const { return fileName_; }

      private:
        bool saveAs_ = false;
        IString title_;
        IString fileName_;
    };

    // No style bit changes anything here; the type exists so callers state the default.
    using Style = ::Style<IFileDialog>;
    static Style defaultStyle() { return Style(); }

    // Shows the dialog and returns when the user has closed it. parent is accepted for the
    // old interface: the dialog is always a top-level window, modal to the application and
    // centred on owner when owner is a frame (desktop or null: no owner).
    IFileDialog(IWindow* parent, IWindow* owner, const Settings& settings,
                const Style& style = defaultStyle());

    // True when the dialog ended with OK.
    bool pressedOK() const { return result_ == ok; }
    // The window system's error code for the dialog: 0 when it worked, as Qt's own dialog
    // always does. How it ended is pressedOK's answer.
    unsigned long systemReturnCode() const { return 0; }
    // The chosen file's absolute path; index 0 is the only file. Empty after Cancel.
    IString fileName(unsigned long index = 0) const;
    unsigned long selectedFileCount() const { return pressedOK() ? 1 : 0; }

  private:
    enum : unsigned long { ok = 1, cancel = 2 };

    unsigned long result_ = cancel;
    IString fileName_;
};
