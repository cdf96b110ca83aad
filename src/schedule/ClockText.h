#pragma once
// The clock text: a time of day written through the long-time pattern of the regional settings.

#include <cstddef>
#include <string>

#include "schedule/TimeSettings.h"

namespace schedule {

struct ClockReading {
  int hour;    // 0..23
  int minute;  // 0..59
  int second;  // 0..59
};

constexpr std::size_t MaxClockTextLength = 256;
constexpr std::size_t ClockPrefixLength = 5;

// At most MaxClockTextLength bytes; what would follow is dropped.
std::string RenderClockText(const TimeSettings& settings, const ClockReading& reading);

// The first five bytes, or the whole text when it is shorter.
std::string ClockPrefix(const std::string& clockText);

}  // namespace schedule
