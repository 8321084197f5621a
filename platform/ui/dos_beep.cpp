/*
 * Rings Qt's bell through the GUI thread, ignoring both arguments, and counts the calls in an
 * atomic because callers may be on different threads.
 */
#include "platform/ui/dos_beep.h"

#include <QApplication>
#include <atomic>

#include "platform/ui/private/gui_thread.h"
#include "platform/ui/private/tone_count.h"

namespace {

std::atomic<unsigned long> toneCount{0};

}  // namespace

std::uint32_t DosBeep(std::uint32_t, std::uint32_t) {
    callOnGuiThread([] { QApplication::beep(); });
    ++toneCount;
    return 0;
}

unsigned long tonesSounded() {
    return toneCount.load();
}
