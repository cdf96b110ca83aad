// The clock text under real glibc locales, compiled into the build folder and found through LOCPATH:
// what each renders at 07:30:15 and 19:30:15, and the five characters a user types to fire then.

#include <gtest/gtest.h>
#include <langinfo.h>

#include <clocale>
#include <ctime>
#include <ostream>
#include <string>

#include "linux/LcTimeSource.h"
#include "schedule/ClockText.h"
#include "schedule/TimeSettings.h"

namespace {

using schedule::ClockPrefix;
using schedule::PrefixUnit;
using schedule::RenderClockText;

// Without a compiled locale setlocale fails and everything would silently be read as C.
void UseLocale(const std::string& name) {
  ASSERT_NE(std::setlocale(LC_ALL, name.c_str()), nullptr) << name << " is not compiled under LOCPATH";
  if (name != "C") {
    ASSERT_STREQ(nl_langinfo(CODESET), "UTF-8") << name;
  }
}

std::string Glibc(const char* format, int hour) {
  std::tm time{};
  time.tm_hour = hour;
  time.tm_min = 30;
  time.tm_sec = 15;
  char text[128];
  return std::string(text, std::strftime(text, sizeof text, format, &time));
}

struct LocaleCase {
  const char* locale;
  const char* morning;  // the clock text at 07:30:15
  const char* morningFires;  // its first five code points
  const char* evening;  // at 19:30:15
  const char* eveningFires;
  bool asGlibcShowsIt;  // the clock text is what strftime writes for %X
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.locale; }

class Locales : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(Locales, RenderTheClockTextAndItsPrefix) {
  const LocaleCase& c = GetParam();
  UseLocale(c.locale);
  const schedule::TimeSettings settings = schedule::LoadTimeSettings(lctime::LcTimeSource());
  const std::string morning = RenderClockText(settings, {7, 30, 15});
  const std::string evening = RenderClockText(settings, {19, 30, 15});
  EXPECT_EQ(morning, c.morning);
  EXPECT_EQ(ClockPrefix(morning, PrefixUnit::CodePoints), c.morningFires);
  EXPECT_EQ(evening, c.evening);
  EXPECT_EQ(ClockPrefix(evening, PrefixUnit::CodePoints), c.eveningFires);
  EXPECT_EQ(morning == Glibc("%X", 7) && evening == Glibc("%X", 19), c.asGlibcShowsIt)
      << "glibc writes " << Glibc("%X", 7) << " and " << Glibc("%X", 19);
}

// Where glibc writes the time with a separator of several bytes (ko_KR: 07시 30분 15초; zh_HK:
// 上午 07時30分15秒 UTC), the six values can't say it: ":" takes the separator's place.
INSTANTIATE_TEST_SUITE_P(
    Glibc, Locales,
    ::testing::Values(
        LocaleCase{"C", "07:30:15", "07:30", "19:30:15", "19:30", true},
        LocaleCase{"de_DE.UTF-8", "07:30:15", "07:30", "19:30:15", "19:30", true},
        LocaleCase{"fi_FI.UTF-8", "07.30.15", "07.30", "19.30.15", "19.30", true},
        LocaleCase{"en_US.UTF-8", "07:30:15 AM", "07:30", "07:30:15 PM", "07:30", true},
        LocaleCase{"en_GB.UTF-8", "07:30:15", "07:30", "19:30:15", "19:30", true},
        LocaleCase{"ko_KR.UTF-8", "07:30:15", "07:30", "19:30:15", "19:30", false},
        LocaleCase{"zh_HK.UTF-8", "\xE4\xB8\x8A\xE5\x8D\x88 07:30:15", "\xE4\xB8\x8A\xE5\x8D\x88 07",
                   "\xE4\xB8\x8B\xE5\x8D\x88 07:30:15", "\xE4\xB8\x8B\xE5\x8D\x88 07", false}),
    [](const ::testing::TestParamInfo<LocaleCase>& c) {
      std::string name = c.param.locale;
      return name.substr(0, name.find('.'));
    });

// Every read asks the C library anew: a load after setlocale has the new locale's values.
TEST(LcTimeSource, ALoadAfterSetlocaleSeesTheNewLocale) {
  UseLocale("en_US.UTF-8");
  EXPECT_EQ(schedule::LoadTimeSettings(lctime::LcTimeSource()).longTimePattern, "hh:mm:ss AMPM");
  UseLocale("fi_FI.UTF-8");
  const schedule::TimeSettings finnish = schedule::LoadTimeSettings(lctime::LcTimeSource());
  EXPECT_EQ(finnish.longTimePattern, "hh:mm:ss");
  EXPECT_EQ(finnish.separator, '.');
}

// GetLocaleInfoA's shape: the count with the zero byte; 0 when the value doesn't fit, which is how
// a separator of several bytes (ko_KR's "시 ") falls back to ":".
TEST(LcTimeSource, AnswersLikeGetLocaleInfoA) {
  UseLocale("ko_KR.UTF-8");
  const schedule::LocaleSource& source = lctime::LcTimeSource();
  const unsigned long locale = source.threadLocale();
  char buffer[256] = {};
  EXPECT_EQ(source.localeInfo(locale, schedule::lctype::TimeSeparator, buffer, 2), 0);
  EXPECT_EQ(source.localeInfo(locale, schedule::lctype::TimeSeparator, buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "\xEC\x8B\x9C ");
  EXPECT_EQ(source.localeInfo(locale, schedule::lctype::TimeSeparator, nullptr, 0), 5);
  EXPECT_EQ(source.localeInfo(locale, schedule::lctype::AmDesignator, buffer, sizeof buffer), 7);
  EXPECT_STREQ(buffer, "\xEC\x98\xA4\xEC\xA0\x84");
  EXPECT_EQ(source.localeInfo(locale, schedule::lctype::AmDesignator, buffer, 7), 7);
  EXPECT_EQ(source.localeInfo(locale, schedule::lctype::AmDesignator, buffer, 6), 0);
  EXPECT_EQ(source.localeInfo(locale, schedule::lctype::TwentyFourHours, buffer, sizeof buffer), 2);
  EXPECT_STREQ(buffer, "1");
  EXPECT_EQ(source.localeInfo(locale, 0x0014 /* a currency symbol: not one of the six */, buffer, sizeof buffer), 0);
  EXPECT_EQ(schedule::LoadTimeSettings(source).separator, ':');
}

}  // namespace
