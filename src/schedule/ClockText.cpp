#include "schedule/ClockText.h"

namespace schedule {
namespace {

void AppendTwoDigits(std::string& text, int value) {
  text += static_cast<char>('0' + value / 10);
  text += static_cast<char>('0' + value % 10);
}

bool StartsWith(const std::string& text, std::size_t at, const char* element) {
  return text.compare(at, std::char_traits<char>::length(element), element) == 0;
}

}  // namespace

std::string RenderClockText(const TimeSettings& settings, const ClockReading& reading) {
  const std::string& pattern = settings.longTimePattern;
  const bool twelveHours = pattern.find("AMPM") != std::string::npos;
  int hour = reading.hour;
  if (twelveHours) hour = hour % 12 == 0 ? 12 : hour % 12;

  std::string text;
  for (std::size_t at = 0; at < pattern.size();) {
    if (StartsWith(pattern, at, "AMPM")) {
      text += reading.hour < 12 ? settings.amDesignator : settings.pmDesignator;
      at += 4;
    } else if (StartsWith(pattern, at, "hh")) {
      AppendTwoDigits(text, hour);
      at += 2;
    } else if (StartsWith(pattern, at, "h")) {
      if (hour >= 10) text += static_cast<char>('0' + hour / 10);
      text += static_cast<char>('0' + hour % 10);
      at += 1;
    } else if (StartsWith(pattern, at, "mm")) {
      AppendTwoDigits(text, reading.minute);
      at += 2;
    } else if (StartsWith(pattern, at, "ss")) {
      AppendTwoDigits(text, reading.second);
      at += 2;
    } else if (pattern[at] == ':') {
      if (settings.separator != '\0') text += settings.separator;
      at += 1;
    } else {  // the blank: no other element occurs in a long-time pattern
      text += pattern[at];
      at += 1;
    }
  }
  if (text.size() > MaxClockTextLength) text.resize(MaxClockTextLength);
  return text;
}

std::string ClockPrefix(const std::string& clockText) { return clockText.substr(0, ClockPrefixLength); }

}  // namespace schedule
