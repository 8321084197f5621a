#pragma once

#include "platform/thread/irefcounted.h"

// The work of one thread: IThread calls run once, on the new thread, and drops its reference
// when run returns. run should deal with its own failures; an exception that leaves it ends
// the thread, never the process, and is reported on standard error with its class and
// text.
class IThreadFn : public IRefCounted {
  public:
    virtual void run() = 0;

  protected:
    IThreadFn() = default;
};
