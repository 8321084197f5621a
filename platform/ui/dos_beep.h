#pragma once

#include <cstdint>

// The control program's tone: `frequency` hertz for `duration` milliseconds. Here it is
// the window system's bell, which may ignore both, so it lives with the windows. Any
// thread; the bell rings on the GUI thread. Returns 0.
std::uint32_t DosBeep(std::uint32_t frequency, std::uint32_t duration);
