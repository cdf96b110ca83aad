// The regional values and the clock on Windows: GetThreadLocale and GetLocaleInfoA, GetLocalTime;
// the clock prefix is five bytes of ANSI text.
#include <windows.h>

#include "schedule/RegionalSettings.h"

namespace schedule {
namespace {

ClockReading SystemLocalTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wHour, now.wMinute, now.wSecond};
}

}  // namespace

RegionalCalls& Calls() {
  static RegionalCalls calls = {
      {
          [] { return static_cast<unsigned long>(GetThreadLocale()); },
          [](unsigned long locale, unsigned long lcType, char* buffer, int size) {
            return GetLocaleInfoA(static_cast<LCID>(locale), static_cast<LCTYPE>(lcType), buffer, size);
          },
      },
      &SystemLocalTime,
      PrefixUnit::Bytes,  // ANSI text
  };
  return calls;
}

}  // namespace schedule
