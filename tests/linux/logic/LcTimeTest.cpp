// The LC_TIME mapping on its own: strftime time formats and designators as the six regional values.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "linux/LcTime.h"

namespace {

using lctime::LcTimeInfo;
using lctime::MapLcTime;
using lctime::RegionalValues;

struct MappingCase {
  const char* name;
  LcTimeInfo info;  // T_FMT, T_FMT_AMPM, AM_STR, PM_STR
  RegionalValues values;  // separator, am, pm, leading zero, 24 hours, designator before
};

void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.name; }

class Mapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(Mapping, GivesTheSixValues) {
  const MappingCase& c = GetParam();
  const RegionalValues values = MapLcTime(c.info);
  EXPECT_EQ(values.separator, c.values.separator);
  EXPECT_EQ(values.am, c.values.am);
  EXPECT_EQ(values.pm, c.values.pm);
  EXPECT_EQ(values.leadingZero, c.values.leadingZero);
  EXPECT_EQ(values.twentyFourHours, c.values.twentyFourHours);
  EXPECT_EQ(values.designatorBefore, c.values.designatorBefore);
}

const char* const Twelve = "%I:%M:%S %p";

INSTANTIATE_TEST_SUITE_P(
    Formats, Mapping,
    ::testing::Values(
        // The composites are expanded first; %r is the locale's twelve-hour form, or glibc's own.
        MappingCase{"Plain24", {"%H:%M:%S", Twelve, "AM", "PM"}, {":", "AM", "PM", "1", "1", "0"}},
        MappingCase{"T", {"%T", Twelve, "", ""}, {":", "", "", "1", "1", "0"}},
        MappingCase{"R", {"%R", "", "", ""}, {":", "", "", "1", "1", "0"}},
        MappingCase{"RIsTheTwelveHourForm", {"%r", "%l.%M.%S %p", "AM", "PM"}, {".", "AM", "PM", "0", "0", "0"}},
        MappingCase{"RWithoutATwelveHourForm", {"%r", "", "AM", "PM"}, {":", "AM", "PM", "1", "0", "0"}},
        MappingCase{"RWithinTheTwelveHourForm", {"%r", "%p %r", "AM", "PM"}, {":", "AM", "PM", "1", "0", "1"}},
        // The first hour conversion decides the clock and the leading zero.
        MappingCase{"K", {"%k:%M:%S", "", "", ""}, {":", "", "", "0", "1", "0"}},
        MappingCase{"L", {"%l:%M:%S %p", "", "AM", "PM"}, {":", "AM", "PM", "0", "0", "0"}},
        MappingCase{"DashFlag", {"%-H:%M:%S", "", "", ""}, {":", "", "", "0", "1", "0"}},
        MappingCase{"UnderscoreFlag", {"%_I:%M:%S %p", "", "AM", "PM"}, {":", "AM", "PM", "0", "0", "0"}},
        MappingCase{"ZeroFlag", {"%0k:%M", "", "", ""}, {":", "", "", "1", "1", "0"}},
        MappingCase{"LastFlagCounts", {"%0-H:%M", "", "", ""}, {":", "", "", "0", "1", "0"}},
        MappingCase{"WidthAndAlternateDigits", {"%2OH:%OM:%OS", "", "", ""}, {":", "", "", "1", "1", "0"}},
        MappingCase{"FirstHourOnly", {"%H:%M (%I %p)", Twelve, "AM", "PM"}, {":", "AM", "PM", "1", "1", "0"}},
        // The separator is the literal text after the hour, up to the next conversion.
        MappingCase{"Dot", {"%H.%M.%S", "", "", ""}, {".", "", "", "1", "1", "0"}},
        MappingCase{"MultiByte", {"%H\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92", "", "", ""},
                    {"\xE6\x99\x82", "", "", "1", "1", "0"}},
        MappingCase{"Blank", {"%H %M", "", "", ""}, {" ", "", "", "1", "1", "0"}},
        MappingCase{"NoneBetween", {"%H%M%S", "", "", ""}, {"", "", "", "1", "1", "0"}},
        MappingCase{"HourLast", {"%M:%H", "", "", ""}, {"", "", "", "1", "1", "0"}},
        MappingCase{"PercentIsText", {"%H%%%M", "", "", ""}, {"%", "", "", "1", "1", "0"}},
        MappingCase{"TabIsText", {"%H%t%M", "", "", ""}, {"\t", "", "", "1", "1", "0"}},
        MappingCase{"TextBeforeTheHour", {"kl. %H.%M %z", "", "", ""}, {".", "", "", "1", "1", "0"}},
        // The designator's place: before when it precedes the hour.
        MappingCase{"DesignatorBefore", {"%p %I:%M:%S", "", "AM", "PM"}, {":", "AM", "PM", "1", "0", "1"}},
        MappingCase{"DesignatorBeforeNoBlank", {"%p%I.%M.%S %Z", "", "a", "p"}, {".", "a", "p", "1", "0", "1"}},
        MappingCase{"ZoneBeforeDesignatorAfter", {"%Z %I:%M:%S %p", "", "AM", "PM"}, {":", "AM", "PM", "1", "0", "0"}},
        MappingCase{"TwelveHoursWithoutDesignator", {"%I:%M:%S", "%p %I:%M:%S", "AM", "PM"},
                    {":", "AM", "PM", "1", "0", "1"}},
        MappingCase{"TwentyFourHoursIgnoreTheTwelveHourForm", {"%H:%M:%S", "%p %I:%M:%S", "AM", "PM"},
                    {":", "AM", "PM", "1", "1", "0"}},
        // The designators as the format writes them.
        MappingCase{"SmallP", {"%l:%M:%S %P", "", "AM", "PM"}, {":", "am", "pm", "0", "0", "0"}},
        MappingCase{"CaretFlag", {"%I:%M %^p", "", "am", "pm"}, {":", "AM", "PM", "1", "0", "0"}},
        MappingCase{"HashFlag", {"%I:%M %#p", "", "AM", "PM"}, {":", "am", "pm", "1", "0", "0"}},
        MappingCase{"SmallLettersWin", {"%I:%M %^P", "", "AM", "PM"}, {":", "am", "pm", "1", "0", "0"}},
        MappingCase{"OnlyAsciiChangesCase", {"%I:%M %P", "", "\xC3\x84M", "P\xC3\x84"},
                    {":", "\xC3\x84m", "p\xC3\x84", "1", "0", "0"}},
        // A format that writes no hour: what the load uses when nothing is readable.
        MappingCase{"NoHour", {"%M:%S", Twelve, "AM", "PM"}, {":", "AM", "PM", "0", "0", "0"}},
        MappingCase{"Empty", {"", "", "", ""}, {":", "", "", "0", "0", "0"}},
        MappingCase{"PercentAtTheEnd", {"%H:%", "", "", ""}, {":%", "", "", "1", "1", "0"}}),
    [](const ::testing::TestParamInfo<MappingCase>& c) { return std::string(c.param.name); });

}  // namespace
