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

bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The bytes of the character that begins at `at`: as many as its lead byte announces, but no more
// than the continuation bytes that follow it before the text ends. A byte that is no lead byte (a
// stray continuation byte, 0xF8 and above) is a character of one byte, as a decoder would replace it.
std::size_t Utf8CharacterLength(const std::string& text, std::size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  std::size_t announced = 1;
  if (lead >= 0xC0 && lead < 0xE0)
    announced = 2;
  else if (lead >= 0xE0 && lead < 0xF0)
    announced = 3;
  else if (lead >= 0xF0 && lead < 0xF8)
    announced = 4;
  std::size_t length = 1;
  while (length < announced && at + length < text.size() &&
         IsContinuationByte(static_cast<unsigned char>(text[at + length])))
    ++length;
  return length;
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

std::string ClockPrefix(const std::string& clockText, PrefixUnit unit) {
  if (unit == PrefixUnit::Bytes) return clockText.substr(0, ClockPrefixLength);
  std::size_t end = 0;
  for (std::size_t characters = 0; characters < ClockPrefixLength && end < clockText.size(); ++characters)
    end += Utf8CharacterLength(clockText, end);
  return clockText.substr(0, end);
}

}  // namespace schedule
