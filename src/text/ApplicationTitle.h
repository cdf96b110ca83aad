#pragma once
// The application title, derived from the program's file name.

#include <string>

namespace text {

struct TitleSeams {
  void (*oemToAnsi)(std::string& text);  // OemToCharA, in place
  void (*lowerCase)(std::string& text);  // CharLowerA, in place
  bool (*isLeadByte)(unsigned char byte); // IsDBCSLeadByte: the first byte of a double-byte character
};

// The file name after the last backslash, cut at its first full stop; every character after the
// first in lower case. C:\Tools\TIMER.EXE gives Timer. A double-byte first character is kept whole.
std::string DeriveTitle(std::string modulePath, const TitleSeams& seams);

}  // namespace text
