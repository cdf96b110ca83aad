#pragma once
// The exception display's full-stop rule as both programs show it: each message (code page 1252)
// with the text its box shows, in code page 1252 as the Windows program's box shows it and in
// UTF-8 as the Linux program's does.

#include <ostream>
#include <string>
#include <vector>

namespace displaytest {

struct DisplayCase {
  const char* name;
  std::string message;
  std::string shown;      // code page 1252
  std::string shownUtf8;  // the same in UTF-8
};

inline void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.name; }

inline const std::vector<DisplayCase>& DisplayCases() {
  static const std::vector<DisplayCase> cases = {
      {"EndsInALetter", "Nicht gen\xFCgend Timer verf\xFCgbar", "Nicht gen\xFCgend Timer verf\xFCgbar.",
       "Nicht gen\xC3\xBCgend Timer verf\xC3\xBC" "gbar."},
      {"EndsInAFullStop", "Schon fertig.", "Schon fertig.", "Schon fertig."},
      {"EndsInAQuestionMark", "Wirklich?", "Wirklich?.", "Wirklich?."},
      {"EndsInAnExclamationMark", "Halt!", "Halt!", "Halt!"},
      {"EndsInAParenthesis", "Listenindex \xFC" "berschreitet das Maximum (3)",
       "Listenindex \xFC" "berschreitet das Maximum (3)", "Listenindex \xC3\xBC" "berschreitet das Maximum (3)"},
      {"EndsInADigit", "Fehler 5", "Fehler 5.", "Fehler 5."},
      {"EndsInAColon", "Fehler:", "Fehler:.", "Fehler:."},
      {"EndsInAnUmlaut", "Gr\xFC\xDF", "Gr\xFC\xDF.", "Gr\xC3\xBC\xC3\x9F."},
      {"EndsInAEuroSign", "5 \x80", "5 \x80.", "5 \xE2\x82\xAC."},
      {"Empty", "", "", ""},
  };
  return cases;
}

}  // namespace displaytest
