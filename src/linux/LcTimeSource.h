#pragma once
// The regional values of the current locale's LC_TIME, as the settings load reads them.

#include "schedule/TimeSettings.h"

namespace lctime {

// Shaped like GetThreadLocale and GetLocaleInfoA. Every read asks nl_langinfo anew, so a load after
// setlocale sees the new locale's values. The answer counts the bytes written with the zero byte,
// and is 0 when the value and its zero don't fit the buffer (so a separator of more than one byte
// gives ":") or the value is not one of the six; a size of 0 asks for the size needed.
const schedule::LocaleSource& LcTimeSource();

}  // namespace lctime
