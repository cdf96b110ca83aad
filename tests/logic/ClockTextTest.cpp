// Rendering the clock text through the long-time pattern, and taking its prefix.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "schedule/ClockText.h"

namespace {

using schedule::ClockPrefix;
using schedule::PrefixUnit;
using schedule::ClockReading;
using schedule::RenderClockText;
using schedule::TimeSettings;

// The Windows program's rule; the code-point rule has its own table at the end.
std::string BytePrefix(const std::string& clockText) { return ClockPrefix(clockText, PrefixUnit::Bytes); }

// Sets the four fields the tests vary. The designators default to upper case here, while a
// default-constructed TimeSettings renders lower-case ones, as the AllDefaults row shows.
TimeSettings Settings(char separator, const std::string& pattern, const std::string& am = "AM",
                      const std::string& pm = "PM") {
  TimeSettings settings;
  settings.separator = separator;
  settings.amDesignator = am;
  settings.pmDesignator = pm;
  settings.longTimePattern = pattern;
  return settings;
}

// Each row renders one set of settings at two times twelve hours apart, which shows whether the
// text, and then its prefix, still tells morning from evening.
struct CommonCase {
  const char* name;
  TimeSettings settings;
  const char* morning;  // at 07:30:15
  const char* morningPrefix;
  const char* evening;  // at 19:30:15
  const char* eveningPrefix;
};

void PrintTo(const CommonCase& c, std::ostream* os) { *os << c.name; }

class CommonSettings : public ::testing::TestWithParam<CommonCase> {};

// The prefix is cut from the text just rendered, not from the expected one, so the two functions
// are tested in the order in which one feeds the other.
TEST_P(CommonSettings, RenderTheMorningAndTheEvening) {
  const CommonCase& c = GetParam();
  const std::string morning = RenderClockText(c.settings, {7, 30, 15});
  const std::string evening = RenderClockText(c.settings, {19, 30, 15});
  EXPECT_EQ(morning, c.morning);
  EXPECT_EQ(BytePrefix(morning), c.morningPrefix);
  EXPECT_EQ(evening, c.evening);
  EXPECT_EQ(BytePrefix(evening), c.eveningPrefix);
}

// The prefix is five bytes whatever they hold. A one-digit hour lets in the second separator:
// 7:30:15 gives "7:30:", but 19:30:15 gives "19:30". With the designator after the time, morning
// and evening share a prefix; with it in front, "AM " uses three of the five bytes and leaves
// "7:", without the minutes. In the dot row the pattern keeps its colons, and the separator from
// the settings is written in their place.
INSTANTIATE_TEST_SUITE_P(
    Table, CommonSettings,
    ::testing::Values(
        CommonCase{"H24LeadingZero", Settings(':', "hh:mm:ss"), "07:30:15", "07:30", "19:30:15", "19:30"},
        CommonCase{"H24NoLeadingZero", Settings(':', "h:mm:ss"), "7:30:15", "7:30:", "19:30:15", "19:30"},
        CommonCase{"H12AfterNoLeadingZero", Settings(':', "h:mm:ss AMPM"), "7:30:15 AM", "7:30:", "7:30:15 PM",
                   "7:30:"},
        CommonCase{"H12AfterLeadingZero", Settings(':', "hh:mm:ss AMPM"), "07:30:15 AM", "07:30", "07:30:15 PM",
                   "07:30"},
        CommonCase{"H12BeforeNoLeadingZero", Settings(':', "AMPM h:mm:ss"), "AM 7:30:15", "AM 7:", "PM 7:30:15",
                   "PM 7:"},
        CommonCase{"H24LeadingZeroDot", Settings('.', "hh:mm:ss"), "07.30.15", "07.30", "19.30.15", "19.30"},
        CommonCase{"AllDefaults", TimeSettings{}, "7:30:15 am", "7:30:", "7:30:15 pm", "7:30:"}),
    [](const ::testing::TestParamInfo<CommonCase>& c) { return std::string(c.param.name); });

struct ReadingCase {
  const char* pattern;
  ClockReading reading;
  const char* text;
};

void PrintTo(const ReadingCase& c, std::ostream* os) {
  *os << c.pattern << " at " << c.reading.hour << ':' << c.reading.minute << ':' << c.reading.second;
}

class HourForms : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(HourForms, Render) {
  const ReadingCase& c = GetParam();
  // The separator and the designators are fixed here, so a row gives only the pattern and the
  // reading.
  EXPECT_EQ(RenderClockText(Settings(':', c.pattern), c.reading), c.text);
}

// AMPM in the pattern switches the hour to the twelve-hour clock: 0 is written as 12 AM, 12 stays
// 12 PM and 13 becomes 1 PM. The form hh pads a one-digit hour after that conversion, so 13 gives
// "01"; h leaves it bare but still writes both digits of 10 or 23.
INSTANTIATE_TEST_SUITE_P(Readings, HourForms,
                         ::testing::Values(ReadingCase{"hh:mm:ss", {0, 0, 0}, "00:00:00"},
                                           ReadingCase{"h:mm:ss", {0, 5, 9}, "0:05:09"},
                                           ReadingCase{"h:mm:ss", {9, 30, 15}, "9:30:15"},
                                           ReadingCase{"h:mm:ss", {10, 30, 15}, "10:30:15"},
                                           ReadingCase{"h:mm:ss", {23, 59, 59}, "23:59:59"},
                                           ReadingCase{"h:mm:ss AMPM", {0, 5, 9}, "12:05:09 AM"},
                                           ReadingCase{"h:mm:ss AMPM", {11, 59, 59}, "11:59:59 AM"},
                                           ReadingCase{"h:mm:ss AMPM", {12, 5, 9}, "12:05:09 PM"},
                                           ReadingCase{"h:mm:ss AMPM", {13, 5, 9}, "1:05:09 PM"},
                                           ReadingCase{"h:mm:ss AMPM", {22, 30, 15}, "10:30:15 PM"},
                                           ReadingCase{"h:mm:ss AMPM", {23, 0, 0}, "11:00:00 PM"},
                                           ReadingCase{"hh:mm:ss AMPM", {0, 5, 9}, "12:05:09 AM"},
                                           ReadingCase{"hh:mm:ss AMPM", {13, 5, 9}, "01:05:09 PM"},
                                           ReadingCase{"AMPM hh:mm:ss", {0, 0, 0}, "AM 12:00:00"},
                                           ReadingCase{"AMPM h:mm:ss", {12, 0, 0}, "PM 12:00:00"}));

// Hour 13 shrinks to the single digit 1, so the fifth byte of "1:05:09 PM" is the second
// separator. The hour's width after conversion decides this, not the width of the reading.
TEST(ClockText, TwelveHourPrefixOfThirteenOClockTakesInTheSeparator) {
  EXPECT_EQ(BytePrefix(RenderClockText(Settings(':', "h:mm:ss AMPM"), {13, 5, 9})), "1:05:");
}

// A zero character as separator means that nothing is written for the pattern's colons. The
// five-byte prefix then reaches into the seconds: "073015" is cut to "07301", with the tens of the
// seconds, and "73015" is kept whole. The blank before a designator is not a separator and stays.
TEST(ClockText, NoSeparatorWritesTheDigitsAlone) {
  EXPECT_EQ(RenderClockText(Settings('\0', "hh:mm:ss"), {7, 30, 15}), "073015");
  EXPECT_EQ(BytePrefix(RenderClockText(Settings('\0', "hh:mm:ss"), {7, 30, 15})), "07301");
  EXPECT_EQ(BytePrefix(RenderClockText(Settings('\0', "h:mm:ss"), {7, 30, 15})), "73015");
  EXPECT_EQ(RenderClockText(Settings('\0', "h:mm:ss AMPM"), {19, 30, 15}), "73015 PM");
}

// An empty designator removes only its own text; the pattern's blank stays, at the end or at the
// front. Without designators 07:30:15 and 19:30:15 render the same on the twelve-hour clock.
TEST(ClockText, EmptyDesignatorsLeaveTheBlank) {
  const TimeSettings settings = Settings(':', "h:mm:ss AMPM", "", "");
  EXPECT_EQ(RenderClockText(settings, {7, 30, 15}), "7:30:15 ");
  EXPECT_EQ(RenderClockText(settings, {19, 30, 15}), "7:30:15 ");
  EXPECT_EQ(RenderClockText(Settings(':', "AMPM h:mm:ss", "", ""), {7, 30, 15}), " 7:30:15");
}

// Neither case nor encoding is changed: the mixed case stays, and the byte B5, which is not valid
// UTF-8 by itself, passes through as it is.
TEST(ClockText, DesignatorsAreWrittenAsLoaded) {
  const TimeSettings settings = Settings(':', "h:mm:ss AMPM", "a.M.", "\xB5p");
  EXPECT_EQ(RenderClockText(settings, {7, 30, 15}), "7:30:15 a.M.");
  EXPECT_EQ(RenderClockText(settings, {12, 0, 0}), "12:00:00 \xB5p");
}

// The designator uses up all five bytes, so no digit of the time gets into the prefix. "a.m." and
// its blank are exactly five; "vorm.x" loses its last letter and "nachm." its full stop. The
// prefix therefore changes only between hours 11 and 12.
TEST(ClockText, LongDesignatorBeforeTheTimeFillsThePrefixAllMorningOrAfternoon) {
  const TimeSettings fourBytes = Settings(':', "AMPM h:mm:ss", "a.m.", "p.m.");
  const TimeSettings sixBytes = Settings(':', "AMPM hh:mm:ss", "vorm.x", "nachm.");
  for (int hour = 0; hour < 24; ++hour) {
    // Minute and second change with the hour, so that a digit slipping into the prefix would show.
    // Both stay in range: the minute runs from 0 to 46, the second from 59 down to 36.
    const ClockReading reading{hour, hour * 2 % 60, 59 - hour};
    const bool morning = hour < 12;
    EXPECT_EQ(BytePrefix(RenderClockText(fourBytes, reading)), morning ? "a.m. " : "p.m. ") << hour;
    EXPECT_EQ(BytePrefix(RenderClockText(sixBytes, reading)), morning ? "vorm." : "nachm") << hour;
  }
}

// The limit applies to the whole rendered text, wherever the designator stands. In the first case
// 255 bytes and the blank make 256, which leaves no room for the time.
TEST(ClockText, IsCutAfter256Bytes) {
  const std::string designator(255, 'd');

  // The designator and its blank fill the text; the time itself is dropped.
  EXPECT_EQ(RenderClockText(Settings(':', "AMPM hh:mm:ss", designator, "PM"), {7, 30, 15}), designator + " ");

  // "7:30:15" and its blank take 8 bytes, so 248 of the designator's 255 fit.
  const std::string after = RenderClockText(Settings(':', "h:mm:ss AMPM", "AM", designator), {19, 30, 15});
  ASSERT_EQ(after.size(), 256u);
  EXPECT_EQ(after, "7:30:15 " + designator.substr(0, 248));

  // 256 bytes are kept whole; one more and the last is dropped.
  const std::string fits(247, 'd');
  // With a two-digit hour the time and its blank take 9 bytes, and 9 + 247 is exactly 256. The "e"
  // added in the next check would be byte 257; being a different letter, it would show if it were
  // kept.
  EXPECT_EQ(RenderClockText(Settings(':', "hh:mm:ss AMPM", fits, "PM"), {7, 30, 15}), "07:30:15 " + fits);
  EXPECT_EQ(RenderClockText(Settings(':', "hh:mm:ss AMPM", fits + "e", "PM"), {7, 30, 15}), "07:30:15 " + fits);
}

// The same clock text cut by both rules. Five bytes can end inside a character, so that no entry a
// user can type would ever equal them; five code points always end on a character's boundary. A
// text that is not well-formed UTF-8 is cut sanely: each byte that begins no character counts as one,
// a character cut short counts as one with the bytes it has, and nothing past the end is read.
struct PrefixCase {
  const char* name;
  // A std::string rather than a C string, because one row holds zero bytes and gives its length
  // explicitly.
  std::string clockText;
  std::string bytes;       // the first five bytes
  std::string codePoints;  // the first five code points
};

void PrintTo(const PrefixCase& c, std::ostream* os) { *os << c.name; }

class PrefixUnits : public ::testing::TestWithParam<PrefixCase> {};

TEST_P(PrefixUnits, CutTheClockText) {
  const PrefixCase& c = GetParam();
  // In the DesignatorBefore row five bytes end after the second byte of the second character,
  // while five code points are both characters, the blank, 0 and 7, nine bytes in all.
  EXPECT_EQ(ClockPrefix(c.clockText, PrefixUnit::Bytes), c.bytes);
  // In the CutShortByALeadByte row E4 B8 is broken off by E5 and counts as one; the whole
  // character after it, the blank, 0 and 7 make five. A zero byte counts as a character and does
  // not end the text.
  EXPECT_EQ(ClockPrefix(c.clockText, PrefixUnit::CodePoints), c.codePoints);
}

// "\xE4\xB8\x8A\xE5\x8D\x88" is UTF-8 for the two characters of a morning designator (上午), three bytes each.
INSTANTIATE_TEST_SUITE_P(
    Table, PrefixUnits,
    ::testing::Values(
        PrefixCase{"Ascii", "07:30:15", "07:30", "07:30"},
        PrefixCase{"Shorter", "7:30", "7:30", "7:30"},
        PrefixCase{"Empty", "", "", ""},
        PrefixCase{"DesignatorBefore", "\xE4\xB8\x8A\xE5\x8D\x88 07:30:15", "\xE4\xB8\x8A\xE5\x8D",
                   "\xE4\xB8\x8A\xE5\x8D\x88 07"},
        PrefixCase{"TwoByteDesignatorAfter", "7:30:15 \xC3\xA0", "7:30:", "7:30:"},
        PrefixCase{"FourByteCharacter", "\xF0\x9F\x95\x90 07:30", "\xF0\x9F\x95\x90 ", "\xF0\x9F\x95\x90 07:"},
        PrefixCase{"ExactlyFiveCharacters", "\xE4\xB8\x8A\xE5\x8D\x88\xE4\xB8\x8A\xE5\x8D\x88\xE4\xB8\x8A",
                   "\xE4\xB8\x8A\xE5\x8D", "\xE4\xB8\x8A\xE5\x8D\x88\xE4\xB8\x8A\xE5\x8D\x88\xE4\xB8\x8A"},
        PrefixCase{"CutShortAtTheEnd", "07:\xE4\xB8", "07:\xE4\xB8", "07:\xE4\xB8"},
        PrefixCase{"CutShortByALeadByte", "\xE4\xB8\xE5\x8D\x88 07:30", "\xE4\xB8\xE5\x8D\x88", "\xE4\xB8\xE5\x8D\x88 07"},
        PrefixCase{"LeadFollowedByAscii", "\xE4" "7:30:15", "\xE4" "7:30", "\xE4" "7:30"},
        PrefixCase{"StrayContinuationBytes", "\x8A\x88\x80:30:15", "\x8A\x88\x80:3", "\x8A\x88\x80:3"},
        PrefixCase{"BytesThatBeginNothing", "\xFF\xF8\xFE 07:30", "\xFF\xF8\xFE 0", "\xFF\xF8\xFE 0"},
        PrefixCase{"LeadByteLast", std::string("07:3\xF0", 5), "07:3\xF0", "07:3\xF0"},
        PrefixCase{"ZeroBytesAreCharacters", std::string("\0\0\xC3\xA0\0\0", 6), std::string("\0\0\xC3\xA0\0", 5),
                   std::string("\0\0\xC3\xA0\0\0", 6)}),
    [](const ::testing::TestParamInfo<PrefixCase>& c) { return std::string(c.param.name); });

}  // namespace
