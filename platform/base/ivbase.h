#pragma once

#include "platform/base/istring.h"

// Root of the library's polymorphic classes: a virtual destructor and two descriptions
// for diagnostics.
class IVBase {
  public:
    virtual ~IVBase() = default;
    virtual IString asString() const { return IString("IVBase"); }
    virtual IString asDebugInfo() const { return asString(); }
};
