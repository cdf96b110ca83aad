#pragma once
// The C library's time-of-day format of a locale (LC_TIME), read as the six regional values behind
// schedule::LocaleSource, so that the clock text is rendered by the same rules as on Windows.

#include <string>

namespace lctime {

// What nl_langinfo gives for T_FMT, T_FMT_AMPM, AM_STR and PM_STR.
struct LcTimeInfo {
  std::string timeFormat, timeFormatAmPm, am, pm;
};

// Each exactly as GetLocaleInfoA would give the text: the separator and the designators as bytes, the
// three numbers as "0" or "1". A separator of more than one byte is kept as it is: it does not fit
// the reader's buffer, which is how the settings load learns that ":" takes its place.
struct RegionalValues {
  std::string separator, am, pm, leadingZero, twentyFourHours, designatorBefore;
};

// The time format as glibc writes it for %X (T_FMT), with %T, %R and %r expanded first. The first
// hour conversion decides the clock (%H, %k: 24 hours; %I, %l: 12 hours) and the leading zero (%H, %I
// and the 0 flag: yes; %k, %l and the - and _ flags: no). The separator is the literal text between
// that hour and the next conversion. The designator stands before the time when %p or %P comes
// before the hour.
//
// T_FMT_AMPM counts only where T_FMT is twelve-hour: %r expands to it, as in glibc, and a
// twelve-hour T_FMT that writes no designator takes the designator's place from it. A 24-hour T_FMT
// is what the user's other programs show, even where the locale also has a twelve-hour form.
RegionalValues MapLcTime(const LcTimeInfo& info);

}  // namespace lctime
