// The settings load against a fake locale source that behaves like GetLocaleInfoA: it writes the
// value and its zero byte, counts both in its result, and fails with 0 when they don't fit.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "schedule/TimeSettings.h"

namespace {

using schedule::LoadTimeSettings;
using schedule::LocaleSource;
using schedule::TimeSettings;
namespace lctype = schedule::lctype;

constexpr unsigned long GermanLocale = 0x0407;

// One call to the fake LocaleInfo, with the arguments it was given.
struct LocaleRead {
  unsigned long locale;
  unsigned long lcType;
  int size;
};

class TimeSettingsLoad : public ::testing::Test {
 protected:
  // The fakes are static because LocaleSource takes plain function addresses, which carry no
  // fixture object. Their state therefore outlives each test and has to be emptied here, or one
  // test would see the values and reads of the one before.
  void SetUp() override {
    values.clear();
    reads.clear();
    threadLocaleCalls = 0;
  }

  static unsigned long ThreadLocale() {
    ++threadLocaleCalls;
    return GermanLocale;
  }

  static int LocaleInfo(unsigned long locale, unsigned long lcType, char* buffer, int size) {
    // Recorded before the lookup, so a read that fails is in the list too. The twenty-four-hour
    // test relies on this: it counts five reads although only two of those find a value.
    reads.push_back({locale, lcType, size});
    const auto value = values.find(lcType);
    if (value == values.end()) return 0;
    // The zero byte counts: "." needs 2 and fits a two-byte buffer, "h." needs 3 and fails. An
    // empty value needs 1 and succeeds, which keeps it apart from an absent one, whose result is
    // 0.
    const int needed = static_cast<int>(value->second.size()) + 1;
    if (needed > size) return 0;
    std::memcpy(buffer, value->second.c_str(), static_cast<std::size_t>(needed));
    return needed;
  }

  static TimeSettings Load() { return LoadTimeSettings(LocaleSource{&ThreadLocale, &LocaleInfo}); }

  static bool WasRead(unsigned long lcType) {
    for (const LocaleRead& read : reads)
      if (read.lcType == lcType) return true;
    return false;
  }

  static std::map<unsigned long, std::string> values;  // absent: the value cannot be read
  static std::vector<LocaleRead> reads;
  static int threadLocaleCalls;
};

std::map<unsigned long, std::string> TimeSettingsLoad::values;
std::vector<LocaleRead> TimeSettingsLoad::reads;
int TimeSettingsLoad::threadLocaleCalls = 0;

TEST_F(TimeSettingsLoad, ReadsEveryValueForTheThreadLocaleTakenOnce) {
  values = {{lctype::TimeSeparator, ":"}, {lctype::AmDesignator, "AM"}, {lctype::PmDesignator, "PM"},
            {lctype::LeadingZero, "0"},   {lctype::TwentyFourHours, "0"}, {lctype::DesignatorBefore, "0"}};
  Load();

  EXPECT_EQ(threadLocaleCalls, 1);
  // The buffer sizes are part of what is checked: two bytes for the separator, one character and
  // its zero byte, and 256 for the rest.
  const std::map<unsigned long, int> expectedSizes = {
      {lctype::TimeSeparator, 2},   {lctype::AmDesignator, 256},    {lctype::PmDesignator, 256},
      {lctype::LeadingZero, 256},   {lctype::TwentyFourHours, 256}, {lctype::DesignatorBefore, 256}};
  std::map<unsigned long, int> sizes;
  for (const LocaleRead& read : reads) {
    EXPECT_EQ(read.locale, GermanLocale) << "lcType 0x" << std::hex << read.lcType;
    // Checked before the size is stored, because the map keeps one size for each type and would
    // hide a second read.
    EXPECT_EQ(sizes.count(read.lcType), 0u) << "read twice: 0x" << std::hex << read.lcType;
    sizes[read.lcType] = read.size;
  }
  // Comparing whole maps catches a missing read and an unexpected one as well as a wrong size.
  EXPECT_EQ(sizes, expectedSizes);
}

TEST_F(TimeSettingsLoad, NothingReadableGivesTheDefaults) {
  // SetUp left the map empty, so every read fails. The three numbers then count as 0, which gives
  // a twelve-hour clock, the designator after the time and no leading zero.
  const TimeSettings settings = Load();
  EXPECT_EQ(settings.separator, ':');
  EXPECT_EQ(settings.amDesignator, "am");
  EXPECT_EQ(settings.pmDesignator, "pm");
  EXPECT_EQ(settings.longTimePattern, "h:mm:ss AMPM");
}

TEST_F(TimeSettingsLoad, DesignatorPlaceIsNotReadForATwentyFourHourClock) {
  // DesignatorBefore is set to 1 on purpose: if it were used, "AMPM" would show up in the pattern.
  values = {{lctype::TwentyFourHours, "1"}, {lctype::DesignatorBefore, "1"}, {lctype::LeadingZero, "1"}};
  EXPECT_EQ(Load().longTimePattern, "hh:mm:ss");
  EXPECT_FALSE(WasRead(lctype::DesignatorBefore));
  EXPECT_EQ(reads.size(), 5u);
}

TEST_F(TimeSettingsLoad, SeparatorIsOneByteOrTheZeroByteOrTheColon) {
  values[lctype::TimeSeparator] = ".";
  EXPECT_EQ(Load().separator, '.');

  // Readable but empty: the fake copies just the zero byte and returns 1, so the separator becomes
  // that byte and not the default colon.
  values[lctype::TimeSeparator] = "";
  EXPECT_EQ(Load().separator, '\0');

  values[lctype::TimeSeparator] = "h.";  // does not fit the two-byte buffer
  EXPECT_EQ(Load().separator, ':');

  values.erase(lctype::TimeSeparator);
  EXPECT_EQ(Load().separator, ':');
}

TEST_F(TimeSettingsLoad, DesignatorsAreTakenByteForByteUpTo255Bytes) {
  values[lctype::AmDesignator] = "";
  // The byte 0xE4 lies outside ASCII and must come through unchanged.
  values[lctype::PmDesignator] = "nachm. \xE4";
  TimeSettings settings = Load();
  EXPECT_EQ(settings.amDesignator, "");
  EXPECT_EQ(settings.pmDesignator, "nachm. \xE4");

  const std::string longest(255, 'a');  // with its zero byte it fills the 256-byte buffer
  values[lctype::AmDesignator] = longest;
  // 256 characters and the zero byte make 257, one more than the buffer holds, so the read fails
  // and the default "pm" is used instead of a shortened text.
  values[lctype::PmDesignator] = longest + "p";
  settings = Load();
  EXPECT_EQ(settings.amDesignator, longest);
  EXPECT_EQ(settings.pmDesignator, "pm");
}

// The three numbers are kept as text, the form in which the locale source delivers them.
struct PatternCase {
  const char* twentyFourHours;
  const char* designatorBefore;
  const char* leadingZero;
  const char* pattern;
};

void PrintTo(const PatternCase& c, std::ostream* os) {
  *os << "ITIME " << c.twentyFourHours << ", ITIMEMARKPOSN " << c.designatorBefore << ", ITLZERO " << c.leadingZero;
}

// Deriving from the fixture brings in the fakes and the clearing in SetUp, so every case starts
// with no values and no reads.
class LongTimePattern : public TimeSettingsLoad, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(LongTimePattern, IsBuiltFromTheThreeNumbers) {
  const PatternCase& c = GetParam();
  // The separator and the designators stay absent, so these cases run with their defaults.
  values = {{lctype::TwentyFourHours, c.twentyFourHours},
            {lctype::DesignatorBefore, c.designatorBefore},
            {lctype::LeadingZero, c.leadingZero}};
  EXPECT_EQ(Load().longTimePattern, c.pattern);
}

// A twenty-four-hour clock ignores the designator place, as the second and third cases show. The
// last case has 2 and 3 where 1 is usual: any number other than 0 counts as set.
INSTANTIATE_TEST_SUITE_P(SixPatterns, LongTimePattern,
                         ::testing::Values(PatternCase{"1", "0", "0", "h:mm:ss"},
                                           PatternCase{"1", "1", "1", "hh:mm:ss"},
                                           PatternCase{"2", "1", "0", "h:mm:ss"},
                                           PatternCase{"0", "0", "0", "h:mm:ss AMPM"},
                                           PatternCase{"0", "0", "1", "hh:mm:ss AMPM"},
                                           PatternCase{"0", "1", "0", "AMPM h:mm:ss"},
                                           PatternCase{"0", "1", "1", "AMPM hh:mm:ss"},
                                           PatternCase{"0", "2", "3", "AMPM hh:mm:ss"}));

// The number read, seen through the leading-zero value: anything but 0 gives "hh".
struct NumberCase {
  const char* text;
  bool nonZero;
};

void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class NumberRead : public TimeSettingsLoad, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberRead, DecidesTheHourElement) {
  // With the twenty-four-hour clock fixed, no designator can appear and the hour element is all
  // that differs between the cases.
  values = {{lctype::TwentyFourHours, "1"}, {lctype::LeadingZero, GetParam().text}};
  EXPECT_EQ(Load().longTimePattern, GetParam().nonZero ? "hh:mm:ss" : "h:mm:ss") << '"' << GetParam().text << '"';
}

// Leading blanks and a single sign are accepted, while anything after the digits makes the whole
// text 0, as in "1x" or "1 ". 4294967297 is 2^32 + 1 and would read as 1 if it were cut to 32
// bits. The long run of zeros before a 1 shows that the value, not the number of digits, decides
// what is too large.
INSTANTIATE_TEST_SUITE_P(Texts, NumberRead,
                         ::testing::Values(NumberCase{"1", true}, NumberCase{"01", true}, NumberCase{"  1", true},
                                           NumberCase{"+1", true}, NumberCase{"-1", true}, NumberCase{" -7", true},
                                           NumberCase{"0", false}, NumberCase{"-0", false}, NumberCase{"", false},
                                           NumberCase{"   ", false}, NumberCase{"-", false}, NumberCase{"+", false},
                                           NumberCase{"x", false}, NumberCase{"1x", false}, NumberCase{"1 ", false},
                                           NumberCase{"1.0", false}, NumberCase{"- 1", false},
                                           NumberCase{"+-1", false},
                                           // 32 bits, as the regional numbers are: past them, 0.
                                           NumberCase{"2147483647", true}, NumberCase{"-2147483648", true},
                                           NumberCase{"2147483648", false}, NumberCase{"-2147483649", false},
                                           NumberCase{"4294967296", false}, NumberCase{"4294967297", false},
                                           // 2^64 + 1: too long for any integer type, and 1 if it wrapped.
                                           NumberCase{"18446744073709551617", false},
                                           NumberCase{"-18446744073709551617", false},
                                           NumberCase{"000000000000000000000000000001", true}));

TEST_F(TimeSettingsLoad, ClockKindUsesTheSameNumberRead) {
  // Not a number: 0, so a twelve-hour clock, and the designator place is read.
  values = {{lctype::TwentyFourHours, "yes"}, {lctype::DesignatorBefore, " +1"}};
  EXPECT_EQ(Load().longTimePattern, "AMPM h:mm:ss");

  // The assignment replaces the whole map, so the designator place from above is gone. " -1" is
  // not 0 and therefore selects the twenty-four-hour clock.
  values = {{lctype::TwentyFourHours, " -1"}};
  EXPECT_EQ(Load().longTimePattern, "h:mm:ss");
}

}  // namespace
