// The regional values and the clock on Linux: LC_TIME of the program's locale in place of the
// Windows locale values, localtime_r in place of GetLocalTime, and a clock prefix of five characters
// of UTF-8 text (code points) in place of five bytes; the settings and the clock text
// themselves are the shared logic's (schedule/RegionalSettings.cpp).
#include "linux/LcTimeSource.h"
#include "linux/SystemClock.h"
#include "schedule/RegionalSettings.h"

namespace schedule {

RegionalCalls& Calls() {
  static RegionalCalls calls = {lctime::LcTimeSource(), &desktop::LocalTime, PrefixUnit::CodePoints};
  return calls;
}

}  // namespace schedule
