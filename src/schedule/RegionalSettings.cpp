#include "schedule/RegionalSettings.h"

#include <windows.h>

namespace schedule {
namespace {

TimeSettings settings;

ClockReading SystemLocalTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wHour, now.wMinute, now.wSecond};
}

}  // namespace

SystemCalls& Calls() {
  static SystemCalls calls = {
      {
          [] { return static_cast<unsigned long>(GetThreadLocale()); },
          [](unsigned long locale, unsigned long lcType, char* buffer, int size) {
            return GetLocaleInfoA(static_cast<LCID>(locale), static_cast<LCTYPE>(lcType), buffer, size);
          },
      },
      &SystemLocalTime,
  };
  return calls;
}

void LoadRegionalSettings() { settings = LoadTimeSettings(Calls().locale); }

const TimeSettings& RegionalSettings() { return settings; }

std::string CurrentClockText() { return RenderClockText(settings, Calls().localTime()); }

}  // namespace schedule
