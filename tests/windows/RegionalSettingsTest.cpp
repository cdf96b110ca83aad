// The regional time settings against Wine's real locales, and their reload when the application
// window hears of a change of settings.

#include <map>
#include <thread>

#include "ChildModes.h"
#include "ChildProcess.h"
#include "TestSupport.h"

namespace wintest {
namespace {

// Wine takes the locale from LC_ALL when a process starts, so each locale needs a process of its
// own: a child of this program in its "regional" mode. "{am}" and "{pm}" stand for the designators
// that the locale gives, whose bytes depend on its code page.
struct LocaleCase {
  const char* lcAll;
  std::string separator;
  std::string pattern;
  std::string morning;        // the clock text at 07:30:15
  std::string evening;        // the clock text at 19:30:15
  std::string morningPrefix;  // the first five bytes of the morning's text
  std::string am;             // empty: not looked at (a 24-hour clock does not show it)
  std::string pm;
};

void PrintTo(const LocaleCase& c, std::ostream* out) { *out << c.lcAll; }

std::string Substitute(std::string text, const std::string& am, const std::string& pm) {
  for (const auto& [key, value] : {std::pair<std::string, std::string>{"{am}", am}, {"{pm}", pm}})
    for (std::size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
  return text;
}

class RealLocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(RealLocaleTest, SettingsLoadGivesTheLocalesPatternSeparatorAndPrefix) {
  const LocaleCase& c = GetParam();
  // Starting a process with another LC_ALL rewrites the prefix's regional values in the registry,
  // and GetLocaleInfoA gives those as the user's overrides. Each of these tests has a Wine prefix
  // of its own (tests/tools/own_desktop.sh), so no other process can leave the child another
  // locale's values; the child says whether every value it read is its locale's own.
  const ChildResult child = RunSelfWithUnixLocale("regional", c.lcAll, 30000);
  std::map<std::string, std::string> found;
  for (const std::string& line : child.Lines()) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) found[line.substr(0, equals)] = line.substr(equals + 1);
  }
  ASSERT_EQ(found["done"], "1") << "the child wrote no complete output: " << child.output;
  ASSERT_EQ(found["undisturbed"], "1") << "the child read regional values that are not its locale's own";
  EXPECT_EQ(found["lc_all"], c.lcAll);
  const std::string am = Unhex(found["am"]), pm = Unhex(found["pm"]);
  SCOPED_TRACE("locale " + found["locale"] + ", am \"" + am + "\", pm \"" + pm + "\"");

  EXPECT_EQ(Unhex(found["separator"]), c.separator);
  EXPECT_EQ(Unhex(found["pattern"]), c.pattern);
  if (!c.am.empty()) {
    EXPECT_EQ(am, c.am);
  }
  if (!c.pm.empty()) {
    EXPECT_EQ(pm, c.pm);
  }
  const std::string morning = Unhex(found["morning"]);
  EXPECT_EQ(morning, Substitute(c.morning, am, pm));
  EXPECT_EQ(Unhex(found["evening"]), Substitute(c.evening, am, pm));
  EXPECT_EQ(schedule::ClockPrefix(morning, schedule::PrefixUnit::Bytes), Substitute(c.morningPrefix, am, pm).substr(0, 5));
}

INSTANTIATE_TEST_SUITE_P(
    Wine, RealLocaleTest,
    ::testing::Values(
        // "HH:mm:ss": a 24-hour clock with the leading zero.
        LocaleCase{"de_DE.UTF-8", ":", "hh:mm:ss", "07:30:15", "19:30:15", "07:30", "", ""},
        // "H.mm.ss": the separator "." and no leading zero.
        LocaleCase{"fi_FI.UTF-8", ".", "h:mm:ss", "7.30.15", "19.30.15", "7.30.", "", ""},
        // "h:mm:ss tt": twelve hours, the designator after the time.
        LocaleCase{"C", ":", "h:mm:ss AMPM", "7:30:15 AM", "7:30:15 PM", "7:30:", "AM", "PM"},
        // "tt h:mm:ss": twelve hours, the designator before; the prefix is the designator's.
        LocaleCase{"ko_KR.UTF-8", ":", "AMPM h:mm:ss", "{am} 7:30:15", "{pm} 7:30:15", "{am} 7:30:15", "", ""}),
    [](const ::testing::TestParamInfo<LocaleCase>& param) {
      std::string name = param.param.lcAll;
      for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// The application window loads the settings again for every WM_SETTINGCHANGE and every
// "TaskbarCreated", whatever their parameters, after setting the thread's locale to the user's.
struct ReloadCase {
  const char* name;
  UINT (*message)();
};

void PrintTo(const ReloadCase& c, std::ostream* out) { *out << c.name; }

class RegionalReloadTest : public ApplicationOnlyTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(RegionalReloadTest, ApplicationWindowLoadsTheSettingsAgain) {
  ScopedFakeRegionAndClock fake;
  EXPECT_EQ(schedule::CurrentClockText(), "07:30:15");

  Region().separator = ".";
  Region().leadingZero = "0";
  const int loads = Region().localeReads;
  SetThreadLocale(MAKELCID(MAKELANGID(LANG_FINNISH, SUBLANG_DEFAULT), SORT_DEFAULT));
  DWORD_PTR answer = 0;
  SendMessageTimeoutA(Application->Handle(), GetParam().message(), 0x1234, 0x5678, SMTO_NORMAL, 5000, &answer);

  EXPECT_EQ(Region().localeReads, loads + 1);
  EXPECT_EQ(GetThreadLocale(), GetUserDefaultLCID());
  EXPECT_EQ(schedule::CurrentClockText(), "7.30.15");
}

// As a broadcast from another process arrives: sent from another thread, handled when the main
// thread's dispatch pass looks at its queue.
TEST_P(RegionalReloadTest, NoticeFromAnotherThreadIsHandledByTheDispatchPass) {
  ScopedFakeRegionAndClock fake;
  Region().twentyFourHours = "0";
  Region().am = "vorm.";
  const int loads = Region().localeReads;
  HWND window = Application->Handle();
  const UINT message = GetParam().message();
  std::thread announcer([window, message] {
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(window, message, 0, 0, SMTO_NORMAL, 5000, &answer);
  });
  Sleep(50);
  EXPECT_EQ(Region().localeReads, loads) << "loaded before the main thread looked at its queue";
  EXPECT_TRUE(PumpUntil([&] { return Region().localeReads > loads; }, 3000));
  announcer.join();
  EXPECT_EQ(schedule::CurrentClockText(), "07:30:15 vorm.");
}

INSTANTIATE_TEST_SUITE_P(Notices, RegionalReloadTest,
                         ::testing::Values(ReloadCase{"SettingChange", [] { return UINT{WM_SETTINGCHANGE}; }},
                                           ReloadCase{"TaskbarCreated",
                                                      [] { return RegisterWindowMessageA("TaskbarCreated"); }}),
                         [](const ::testing::TestParamInfo<ReloadCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace wintest
