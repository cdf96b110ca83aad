#include "linux/SystemClock.h"

#include <ctime>

namespace desktop {

std::uint32_t TickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);
}

schedule::ClockReading LocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r reads the zone only once; tzset looks at /etc/localtime (or TZ) again, so a zone
  // changed while the program runs counts from the next reading on.
  tzset();
  localtime_r(&now, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace desktop
