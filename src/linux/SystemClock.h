#pragma once
// The clocks that the shared logic reads, from the C library.

#include <cstdint>

#include "schedule/ClockText.h"

namespace desktop {

// Milliseconds on the monotonic clock, wrapping at 2^32 as the Windows tick counter does.
std::uint32_t TickCount();

// The local time of day (localtime_r), in the system's time zone of this moment.
schedule::ClockReading LocalTime();

}  // namespace desktop
