// The regional time settings on Linux: LC_TIME of the program's locale in place of the Windows
// locale values, localtime_r in place of GetLocalTime; the settings and the clock text themselves
// are the shared logic's.
#include "linux/LcTimeSource.h"
#include "linux/SystemClock.h"
#include "schedule/RegionalSettings.h"

namespace schedule {
namespace {

TimeSettings settings;

}  // namespace

LocaleSource& RegionalSource() {
  static LocaleSource source = lctime::LcTimeSource();
  return source;
}

ClockReading (*ReadLocalTime)() = &desktop::LocalTime;

void LoadRegionalSettings() { settings = LoadTimeSettings(RegionalSource()); }

const TimeSettings& RegionalSettings() { return settings; }

std::string CurrentClockText() { return RenderClockText(settings, ReadLocalTime()); }

}  // namespace schedule
