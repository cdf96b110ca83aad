#pragma once
// The regional time settings: what the clock text is rendered with, and how they are loaded.

#include <string>

namespace schedule {

// The regional values read, as GetLocaleInfoA numbers them (spelled out so the logic builds anywhere).
namespace lctype {
constexpr unsigned long TimeSeparator = 0x001E;       // LOCALE_STIME
constexpr unsigned long AmDesignator = 0x0028;        // LOCALE_S1159
constexpr unsigned long PmDesignator = 0x0029;        // LOCALE_S2359
constexpr unsigned long LeadingZero = 0x0025;         // LOCALE_ITLZERO
constexpr unsigned long TwentyFourHours = 0x0023;     // LOCALE_ITIME
constexpr unsigned long DesignatorBefore = 0x1005;    // LOCALE_ITIMEMARKPOSN
}  // namespace lctype

struct TimeSettings {
  char separator = ':';  // the zero byte stands for no separator
  std::string amDesignator = "am";
  std::string pmDesignator = "pm";
  std::string longTimePattern = "h:mm:ss AMPM";
};

// Where regional values come from, shaped like GetThreadLocale and GetLocaleInfoA: the result counts
// the bytes written with the zero byte, 0 on failure (for instance when the value doesn't fit).
struct LocaleSource {
  unsigned long (*threadLocale)();
  int (*localeInfo)(unsigned long locale, unsigned long lcType, char* buffer, int size);
};

// Reads the six values for the calling thread's locale; every unreadable value takes its default.
TimeSettings LoadTimeSettings(const LocaleSource& source);

}  // namespace schedule
