#include "linux/LcTime.h"

#include <cstddef>
#include <vector>

namespace lctime {
namespace {

// One piece of a strftime format: literal text, or a conversion with the flags written before it.
struct Piece {
  bool conversion;
  char letter;        // the conversion's letter; 0 for literal text
  std::string flags;  // of "_-0^#", in the order written
  std::string text;   // the literal text
};

// What glibc writes for %r when the locale has no twelve-hour form of its own.
const char* const DefaultTwelveHourFormat = "%I:%M:%S %p";

void AppendLiteral(std::vector<Piece>& pieces, const std::string& text) {
  if (!pieces.empty() && !pieces.back().conversion)
    pieces.back().text += text;
  else
    pieces.push_back({false, 0, "", text});
}

// Splits a format the way strftime reads it: "%", flags, a field width, an E or O modifier, the
// letter. %%, %n and %t write text and count as literals; a "%" at the very end is written as it is.
// The composites %T, %R and %r are replaced by what they stand for.
std::vector<Piece> Parse(const std::string& format, const std::string& twelveHourFormat, bool expandR = true) {
  std::vector<Piece> pieces;
  std::size_t at = 0;
  while (at < format.size()) {
    if (format[at] != '%') {
      AppendLiteral(pieces, std::string(1, format[at++]));
      continue;
    }
    std::size_t next = at + 1;
    std::string flags;
    while (next < format.size() && std::string("_-0^#").find(format[next]) != std::string::npos)
      flags += format[next++];
    while (next < format.size() && format[next] >= '0' && format[next] <= '9') ++next;
    if (next < format.size() && (format[next] == 'E' || format[next] == 'O')) ++next;
    if (next >= format.size()) {
      AppendLiteral(pieces, format.substr(at));
      break;
    }
    const char letter = format[next];
    at = next + 1;
    if (letter == '%') {
      AppendLiteral(pieces, "%");
    } else if (letter == 'n') {
      AppendLiteral(pieces, "\n");
    } else if (letter == 't') {
      AppendLiteral(pieces, "\t");
    } else if (letter == 'T' || letter == 'R' || (letter == 'r' && expandR)) {
      const std::string expansion = letter == 'T' ? "%H:%M:%S" : letter == 'R' ? "%H:%M" : twelveHourFormat;
      for (const Piece& piece : Parse(expansion, twelveHourFormat, false)) {
        if (piece.conversion)
          pieces.push_back(piece);
        else
          AppendLiteral(pieces, piece.text);
      }
    } else if (letter == 'r') {  // within the twelve-hour form itself: glibc's own default
      for (const Piece& piece : Parse(DefaultTwelveHourFormat, DefaultTwelveHourFormat, false)) pieces.push_back(piece);
    } else {
      pieces.push_back({true, letter, flags, ""});
    }
  }
  return pieces;
}

bool IsHour(const Piece& piece) {
  return piece.conversion && (piece.letter == 'H' || piece.letter == 'k' || piece.letter == 'I' || piece.letter == 'l');
}

bool IsDesignator(const Piece& piece) { return piece.conversion && (piece.letter == 'p' || piece.letter == 'P'); }

std::size_t FirstOf(const std::vector<Piece>& pieces, bool (*is)(const Piece&)) {
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (is(pieces[i])) return i;
  return pieces.size();
}

// The hour's own padding unless a flag sets another; of several flags the last counts, as in glibc.
bool LeadingZero(const Piece& hour) {
  bool zero = hour.letter == 'H' || hour.letter == 'I';
  for (const char flag : hour.flags) {
    if (flag == '-' || flag == '_') zero = false;
    if (flag == '0') zero = true;
  }
  return zero;
}

// %P writes the designator in small letters, and so does %p with the # flag; otherwise the ^ flag
// writes it in capitals (small letters win, as in glibc). Only ASCII letters change, as glibc's
// byte-wise conversion does in UTF-8.
std::string DesignatorAsWritten(std::string designator, const Piece& conversion) {
  const bool lower = conversion.letter == 'P' || conversion.flags.find('#') != std::string::npos;
  const bool upper = !lower && conversion.flags.find('^') != std::string::npos;
  for (char& c : designator) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (lower && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return designator;
}

const char* Flag(bool on) { return on ? "1" : "0"; }

}  // namespace

RegionalValues MapLcTime(const LcTimeInfo& info) {
  const std::string twelveHourFormat = info.timeFormatAmPm.empty() ? DefaultTwelveHourFormat : info.timeFormatAmPm;
  const std::vector<Piece> pieces = Parse(info.timeFormat, twelveHourFormat);

  RegionalValues values;
  values.am = info.am;
  values.pm = info.pm;
  const std::size_t hourAt = FirstOf(pieces, IsHour);
  if (hourAt == pieces.size()) {
    // A format that writes no hour says nothing about the clock: the values that the settings load
    // would use when none can be read.
    values.separator = ":";
    values.leadingZero = values.twentyFourHours = values.designatorBefore = "0";
    return values;
  }
  const Piece& hour = pieces[hourAt];
  const bool twelveHours = hour.letter == 'I' || hour.letter == 'l';
  values.twentyFourHours = Flag(!twelveHours);
  values.leadingZero = Flag(LeadingZero(hour));
  if (hourAt + 1 < pieces.size() && !pieces[hourAt + 1].conversion) values.separator = pieces[hourAt + 1].text;

  const std::size_t designatorAt = FirstOf(pieces, IsDesignator);
  const Piece* designator = designatorAt < pieces.size() ? &pieces[designatorAt] : nullptr;
  bool before = designatorAt < hourAt;
  std::vector<Piece> twelveHourPieces;
  if (twelveHours && !designator) {
    twelveHourPieces = Parse(twelveHourFormat, twelveHourFormat, false);
    const std::size_t at = FirstOf(twelveHourPieces, IsDesignator);
    if (at < twelveHourPieces.size()) {
      designator = &twelveHourPieces[at];
      before = at < FirstOf(twelveHourPieces, IsHour);
    }
  }
  values.designatorBefore = Flag(before);
  if (designator) {
    values.am = DesignatorAsWritten(info.am, *designator);
    values.pm = DesignatorAsWritten(info.pm, *designator);
  }
  return values;
}

}  // namespace lctime
