// The application title from the program's path. The fakes convert a few bytes the way an OEM page
// maps to the ANSI page (0x81 and 0x9A, u and U with diaeresis, become 0xFC and 0xDC) and lower-case
// A-Z and 0xDC.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "text/ApplicationTitle.h"

namespace {

using text::DeriveTitle;
using text::TitleSeams;

void OemToAnsi(std::string& text) {
  for (char& c : text) {
    switch (static_cast<unsigned char>(c)) {
      case 0x81: c = '\xFC'; break;
      case 0x9A: c = '\xDC'; break;
      case 0xFC: c = '\xB3'; break;  // superscript three: converting twice shows
      default: break;
    }
  }
}

void LowerCase(std::string& text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '\xDC') c = '\xFC';
  }
}

bool NoLeadBytes(unsigned char) { return false; }

// Lead bytes as a Shift-JIS page has them.
bool ShiftJisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

struct TitleCase {
  const char* path;
  const char* title;
  bool shiftJis = false;  // the ANSI page is a double-byte one
};

// Printed as a test's name: backslashes as "/" and bytes from 0x80 up as xNN, so that every case
// gets a plain name of its own.
void PrintTo(const TitleCase& c, std::ostream* os) {
  static const char digits[] = "0123456789ABCDEF";
  for (const char* p = c.path; *p; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    if (byte == '\\')
      *os << '/';
    else if (byte < 0x80)
      *os << *p;
    else
      *os << 'x' << digits[byte >> 4] << digits[byte & 0xF];
  }
}

class ApplicationTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitle, FollowsTheFileName) {
  const TitleCase& c = GetParam();
  EXPECT_EQ(DeriveTitle(c.path, TitleSeams{&OemToAnsi, &LowerCase, c.shiftJis ? &ShiftJisLeadByte : &NoLeadBytes}),
            c.title);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ApplicationTitle,
    ::testing::Values(TitleCase{"C:\\Tools\\TIMER.EXE", "Timer"},
                      TitleCase{"D:\\My.Tools\\PULSE.EXE", "Pulse"},
                      TitleCase{"C:\\x\\mouse.timer.exe", "mouse"},
                      TitleCase{"TIMER.EXE", "Timer"},                 // no backslash
                      TitleCase{"C:\\a\\b\\c\\MORVANE", "Morvane"},    // no full stop
                      TitleCase{"\\\\server\\share\\X.EXE", "X"},      // one character
                      TitleCase{"C:\\Tools\\tIMER.EXE", "timer"},      // the first is kept, not raised
                      TitleCase{"C:\\Tools\\1ST.EXE", "1st"},
                      TitleCase{"C:\\Tools\\.EXE", ""},
                      TitleCase{"C:\\Tools\\", ""},
                      TitleCase{"C:\\Tools\\\x9A" "BER.EXE", "\xDC" "ber"},  // converted, first not lowered
                      TitleCase{"C:\\Tools\\M\x9A" "LL.EXE", "M\xFC" "ll"},
                      TitleCase{"C:\\Tools\\M\x81" "LL.EXE", "M\xFC" "ll"},
                      // Katakana A (0x83 0x41) first: its trail byte is no letter to lower.
                      TitleCase{"C:\\Tools\\\x83\x41TIMER.exe", "\x83\x41timer", true},
                      TitleCase{"C:\\Tools\\\x83\x41.exe", "\x83\x41", true}));

}  // namespace
