// The texts shown for an exception: the exception display's full stop after a message whose last
// character is above ".", and the last-chance report's, after any message not ending in ".".

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "text/ExceptionText.h"

namespace {

using text::ExceptionDisplayText;
using text::LastChanceText;
using text::RuntimeErrorText;

bool NoLeadBytes(unsigned char) { return false; }

// Lead bytes as a Shift-JIS page has them.
bool ShiftJisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

struct StopCase {
  const char* name;
  std::string message;
  bool getsStop;
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class FullStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(FullStop, IsAppendedAfterACharacterAboveTheFullStop) {
  const StopCase& c = GetParam();
  EXPECT_EQ(ExceptionDisplayText(c.message, &NoLeadBytes), c.getsStop ? c.message + "." : c.message);
}

INSTANTIATE_TEST_SUITE_P(
    LastCharacters, FullStop,
    ::testing::Values(StopCase{"FullStop", "Fertig.", false},
                      StopCase{"Exclamation", "Achtung!", false},
                      StopCase{"Parenthesis", "Listenindex \xFC" "berschreitet das Maximum (3)", false},
                      StopCase{"Quote", "Datei \"x\"", false},
                      StopCase{"Comma", "eins,", false},
                      StopCase{"Hyphen", "eins -", false},
                      StopCase{"Space", "Zeile ", false},
                      StopCase{"LineFeed", "Zeile\n", false},
                      StopCase{"Tab", "Zeile\t", false},
                      StopCase{"Empty", "", false},
                      StopCase{"OnlyAFullStop", ".", false},
                      StopCase{"Letter", "Nicht gen\xFCgend Timer verf\xFCgbar", true},
                      StopCase{"SingleLetter", "x", true},
                      StopCase{"Digit", "Fehler 5", true},
                      StopCase{"Slash", "a/", true},
                      StopCase{"Colon", "Ursache:", true},
                      StopCase{"Question", "Warum?", true},
                      StopCase{"Byte80", "Preis \x80", true},
                      StopCase{"ByteFC", "gr\xFC", true},
                      StopCase{"ByteFF", "\xFF", true},
                      StopCase{"FullStopInside", "a.b", true}),
    [](const ::testing::TestParamInfo<StopCase>& c) { return std::string(c.param.name); });

TEST(FullStopDoubleByte, LeadByteOfTheLastCharacterDecides) {
  // 0x81 0x29 is one character; its lead byte is above "." whatever the second byte is.
  EXPECT_EQ(ExceptionDisplayText("Fehler \x81)", &ShiftJisLeadByte), "Fehler \x81).");
  EXPECT_EQ(ExceptionDisplayText("\x82\xA0", &ShiftJisLeadByte), "\x82\xA0.");
  // Read as single bytes the same message ends in ")".
  EXPECT_EQ(ExceptionDisplayText("Fehler \x81)", &NoLeadBytes), "Fehler \x81)");
}

TEST(FullStopDoubleByte, CharactersAreCountedFromTheStart) {
  // 0x81 0x81 is one character, so the ")" after it stands alone.
  EXPECT_EQ(ExceptionDisplayText("\x81\x81)", &ShiftJisLeadByte), "\x81\x81)");
  // A trail byte that could be a lead byte does not start a character: "\x81\x81" then "\x81)".
  EXPECT_EQ(ExceptionDisplayText("\x81\x81\x81)", &ShiftJisLeadByte), "\x81\x81\x81).");
  // A lead byte at the very end has nothing to pair with and stands alone.
  EXPECT_EQ(ExceptionDisplayText("abc\x81", &ShiftJisLeadByte), "abc\x81.");
}

// The report's message line, the same messages as above: only a full stop of its own, or nothing,
// keeps it from getting one.
struct ReportCase {
  const char* name;
  std::string message;
  std::string shown;
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class LastChanceReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(LastChanceReport, FullStopFollowsEveryMessageThatLacksOne) {
  const ReportCase& c = GetParam();
  const void* address = reinterpret_cast<const void*>(0x1A2B4);
  EXPECT_EQ(LastChanceText("EStringListError", "morvane.exe", address, c.message),
            "Exception EStringListError in Modul morvane.exe bei 0001A2B4.\n" + c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    LastCharacters, LastChanceReport,
    ::testing::Values(ReportCase{"Parenthesis", "Listenindex \xFC" "berschreitet das Maximum (3)",
                                 "Listenindex \xFC" "berschreitet das Maximum (3)."},
                      ReportCase{"Exclamation", "Achtung!", "Achtung!."},
                      ReportCase{"Space", "Zeile ", "Zeile ."},
                      ReportCase{"Letter", "Nicht gen\xFCgend Timer verf\xFCgbar", "Nicht gen\xFCgend Timer verf\xFCgbar."},
                      ReportCase{"Question", "Warum?", "Warum?."},
                      ReportCase{"FullStop", "Fertig.", "Fertig."},
                      ReportCase{"OnlyAFullStop", ".", "."},
                      ReportCase{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<ReportCase>& c) { return std::string(c.param.name); });

TEST(ReportAddresses, AreEightHexDigitsAtLeast) {
  EXPECT_EQ(LastChanceText("EOutOfResources", "morvane.exe", nullptr, "x"),
            "Exception EOutOfResources in Modul morvane.exe bei 00000000.\nx.");
  EXPECT_EQ(RuntimeErrorText(217, reinterpret_cast<const void*>(0x40A1B2)), "Runtime error 217 at 0040A1B2");
  EXPECT_EQ(RuntimeErrorText(217, reinterpret_cast<const void*>(std::uintptr_t{0x1400012AB})),
            "Runtime error 217 at 1400012AB");
}

}  // namespace
