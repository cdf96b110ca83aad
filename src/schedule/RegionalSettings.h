#pragma once
// The program-wide regional time settings, loaded from the system, and the clock text they give.

#include <string>

#include "schedule/ClockText.h"
#include "schedule/TimeSettings.h"

namespace schedule {

// The system behind the settings and the clock, bound in one file per program: GetThreadLocale and
// GetLocaleInfoA, GetLocalTime, and what the clock prefix's five count in the program's text
// encoding. Tests put calls of their own here; production never changes them.
struct RegionalCalls {
  LocaleSource locale;
  ClockReading (*localTime)();
  PrefixUnit prefixUnit;
};

RegionalCalls& Calls();

// Replaces the settings with the values for the calling thread's locale.
void LoadRegionalSettings();
const TimeSettings& RegionalSettings();

// Reads the clock once and renders it with the settings of this moment.
std::string CurrentClockText();

}  // namespace schedule
