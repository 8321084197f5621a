#pragma once

#include <atomic>

#include "platform/base/ivbase.h"

// A heap object shared by counted references. It starts with one reference, held by whoever
// created it; the reference that brings the count to 0 destroys it, on that thread. The count
// is atomic because the GUI thread and a worker thread drop their references independently.
class IRefCounted : public IVBase {
  public:
    IRefCounted(const IRefCounted&) = delete;
    IRefCounted& operator=(const IRefCounted&) = delete;

    virtual void addRef();
    virtual void removeRef();

    // The number of references held right now; for diagnostics and tests.
    unsigned long useCount() const { return count_.load(); }

  protected:
    IRefCounted() = default;
    ~IRefCounted() override = default;

  private:
    std::atomic<unsigned long> count_{1};
};
