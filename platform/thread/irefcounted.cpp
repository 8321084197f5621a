/*
 * Counts references atomically; fetch_sub returns the old value, so exactly one caller sees 1 and
 * deletes.
 */
#include "platform/thread/irefcounted.h"

void IRefCounted::addRef() {
    count_.fetch_add(1);
}

void IRefCounted::removeRef() {
    if (count_.fetch_sub(1) == 1) {
        delete this;
    }
}
