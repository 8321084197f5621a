#pragma once

#include "platform/base/istring.h"

class IWindow;

// A font as the program keeps it: a face name and a size in whole points.
class IFont {
  public:
    // The font that `window` shows now (its own font when one was set, else the
    // system's). Must be called on the GUI thread or goes through it like any window call.
    explicit IFont(const IWindow* window);
    // The font of that face and size. The two flags (fixed size only, vector only) are
    // accepted for the program's calls and have no effect here.
    IFont(const char* faceName, unsigned long pointSize, bool useFixedSize = false,
          bool useVectorOnly = false)
        : name_(faceName), pointSize_(pointSize) {
        (void)useFixedSize;
        (void)useVectorOnly;
    }

    IString name() const { return name_; }
    unsigned long pointSize() const { return pointSize_; }
    IFont& setName(const char* faceName) {
        name_ = faceName;
        return *this;
    }
    IFont& setPointSize(unsigned long pointSize) {
        pointSize_ = pointSize;
        return *this;
    }

  private:
    IString name_;
    unsigned long pointSize_ = 0;
};
