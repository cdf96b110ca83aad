/*
 * Keeps one settings object for the program; until LoadRegionalSettings runs, clock texts come
 * from the defaults of TimeSettings.
 */
#include "schedule/RegionalSettings.h"

namespace schedule {
namespace {

TimeSettings settings;

}  // namespace

void LoadRegionalSettings() { settings = LoadTimeSettings(Calls().locale); }

const TimeSettings& RegionalSettings() { return settings; }

std::string CurrentClockText() { return RenderClockText(settings, Calls().localTime()); }

}  // namespace schedule
