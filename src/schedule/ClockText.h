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

// What the five of the clock prefix count: the platform binding chooses.
enum class PrefixUnit { Bytes, CodePoints };  // five bytes of ANSI text on Windows, five code points of UTF-8 on Linux

// The first five units, or the whole text when it is shorter. Counted in code points, a byte that
// cannot begin a UTF-8 character counts as one on its own, and a character cut off by the end of
// the text counts as one with the bytes it has.
std::string ClockPrefix(const std::string& clockText, PrefixUnit unit);

}  // namespace schedule
