#pragma once

#include "platform/base/istring.h"
#include "platform/ui/iresource_id.h"

class IFrameWindow;

// The title bar text of a frame, made of an object text and a view text: both joined by
// " - ", or either alone when the other is empty. Resource id 0 means no text. The object
// text names the file the window shows, so the title bar shows it as the file system
// spells names (UTF-8); the view text is bytes of the active code page, like the view's
// text. Any thread (window calls go through the GUI thread). The frame must outlive the
// title object.
class ITitle {
  public:
    ITitle(IFrameWindow* frame, const IResourceId& objectText = IResourceId(0),
           const IResourceId& viewText = IResourceId(0), unsigned long viewNumber = 0);
    ~ITitle();

    ITitle& setObjectText(const char* text);
    ITitle& setObjectText(const IResourceId& text);
    ITitle& setViewText(const char* text);
    ITitle& setViewText(const IResourceId& text);

    IString objectText() const;
    IString viewText() const;
    // The whole title as shown.
    IString text() const;

  private:
    void update();

    IFrameWindow* frame_;
    IString objectText_;
    IString viewText_;
};
