#pragma once

#include "platform/base/istring.h"
#include "platform/base/style.h"
#include "platform/ui/iresource_id.h"

class IFont;
class IWindow;

// The modal font dialog: Qt's own widget dialog, not the desktop's native one, so it
// behaves the same everywhere and tests can answer it. It offers the fonts, styles and
// sizes Qt knows; a font here is a face name and whole points, so the style chosen does
// not reach the font.
//
// Threads: shown by the GUI thread; a call from another thread waits until the GUI thread
// has shown it and the user has closed it.
class IFontDialog {
  public:
    class Settings {
      public:
        // `font` is the dialog's first selection; an OK writes the chosen face and point
        // size back into it. Not owned: it must outlive the dialog.
        explicit Settings(IFont* font) : font_(font) {}

        Settings& setTitle(const char* title);
        Settings& setTitle(const IResourceId& title);  // IAccessError when no such string

        IFont* font() const { return font_; }
        const IString& title() const { return title_; }  // bytes of the active code page

      private:
        IFont* font_;
        IString title_;
    };

    // No style changes anything here; the type lets callers state the default.
    using Style = ::Style<IFontDialog>;
    static Style defaultStyle() { return Style(); }

    // Shows the dialog and returns when the user has closed it. parent is accepted for the
    // old interface: the dialog is always a top-level window, modal to the application and
    // centred on owner when owner is a frame (desktop or null: no owner).
    IFontDialog(IWindow* parent, IWindow* owner, const Style& style, const Settings& settings);

    // True when the dialog ended with OK.
    bool pressedOK() const { return pressedOK_; }

  private:
    bool pressedOK_ = false;
};
