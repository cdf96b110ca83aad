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

SystemCalls& Calls() {
  static SystemCalls calls = {lctime::LcTimeSource(), &desktop::LocalTime};
  return calls;
}

void LoadRegionalSettings() { settings = LoadTimeSettings(Calls().locale); }

const TimeSettings& RegionalSettings() { return settings; }

std::string CurrentClockText() { return RenderClockText(settings, Calls().localTime()); }

}  // namespace schedule
