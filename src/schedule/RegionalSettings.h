#pragma once
// The program-wide regional time settings, loaded from the system, and the clock text they give.

#include <string>

#include "schedule/ClockText.h"
#include "schedule/TimeSettings.h"

namespace schedule {

// The system's values: GetThreadLocale and GetLocaleInfoA. Tests put a source of their own here.
LocaleSource& RegionalSource();
// The local time: GetLocalTime.
extern ClockReading (*ReadLocalTime)();

// Replaces the settings with the values for the calling thread's locale.
void LoadRegionalSettings();
const TimeSettings& RegionalSettings();

// Reads the clock once and renders it with the settings of this moment.
std::string CurrentClockText();

}  // namespace schedule
