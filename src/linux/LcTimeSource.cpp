/*
 * Serves the regional values through a pair of plain function pointers. Each query maps the
 * locale's four time strings afresh with MapLcTime, picks the one value asked for and copies it
 * out under GetLocaleInfoA's size rules, so no state is kept between calls.
 */
#include "linux/LcTimeSource.h"

#include <langinfo.h>

#include <cstring>
#include <string>

#include "linux/LcTime.h"

namespace lctime {
namespace {

// The process has one locale for all its threads, so there is no locale to name.
unsigned long CurrentLocale() { return 0; }

// The known flag tells an unsupported type from a value that is merely empty, since both give an
// empty string.
std::string Value(const RegionalValues& values, unsigned long lcType, bool& known) {
  known = true;
  switch (lcType) {
    case schedule::lctype::TimeSeparator: return values.separator;
    case schedule::lctype::AmDesignator: return values.am;
    case schedule::lctype::PmDesignator: return values.pm;
    case schedule::lctype::LeadingZero: return values.leadingZero;
    case schedule::lctype::TwentyFourHours: return values.twentyFourHours;
    case schedule::lctype::DesignatorBefore: return values.designatorBefore;
    default: known = false; return {};
  }
}

int LocaleInfo(unsigned long, unsigned long lcType, char* buffer, int size) {
  const RegionalValues values =
      MapLcTime({nl_langinfo(T_FMT), nl_langinfo(T_FMT_AMPM), nl_langinfo(AM_STR), nl_langinfo(PM_STR)});
  bool known = false;
  const std::string value = Value(values, lcType, known);
  // An empty value still needs 1 byte; "AM" needs 3, so a size of 2 gives 0 and writes nothing.
  const int needed = static_cast<int>(value.size()) + 1;
  if (!known || size < 0) return 0;
  if (size == 0) return needed;
  if (needed > size || buffer == nullptr) return 0;
  std::memcpy(buffer, value.c_str(), static_cast<std::size_t>(needed));
  return needed;
}

}  // namespace

const schedule::LocaleSource& LcTimeSource() {
  static const schedule::LocaleSource source = {&CurrentLocale, &LocaleInfo};
  return source;
}

}  // namespace lctime
