/*
 * Builds the long-time pattern and its texts from a locale source. The reader asks for the
 * thread's locale once, so all values belong to the same one, and a read that fails falls back by
 * itself without touching the others. Numbers arrive as text and are parsed here.
 */
#include "schedule/TimeSettings.h"

namespace schedule {
namespace {

constexpr int SeparatorBufferSize = 2;  // one byte and its zero: a longer separator does not fit
constexpr int TextBufferSize = 256;

// Leading blanks are skipped and a sign is allowed; a text that is empty or is not wholly a number
// within 32 bits gives 0.
long WholeNumber(const std::string& text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  const bool negative = text[i] == '-';
  if (text[i] == '-' || text[i] == '+') ++i;
  if (i == text.size()) return 0;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
    // Checked after each digit, so value cannot overflow; 2147483648 itself passes because it may
    // still turn negative.
    if (value > 2147483648LL) return 0;
  }
  if (negative) value = -value;
  // -2147483648 fits in 32 bits and is kept; +2147483648 does not and gives 0.
  return value > 2147483647LL ? 0 : static_cast<long>(value);
}

class LocaleReader {
 public:
  explicit LocaleReader(const LocaleSource& source) : source_(source), locale_(source.threadLocale()) {}

  char Separator() const {
    char buffer[SeparatorBufferSize] = {};
    // An empty separator is a success with one byte written, so the zero byte is returned, not the
    // colon.
    return source_.localeInfo(locale_, lctype::TimeSeparator, buffer, SeparatorBufferSize) > 0 ? buffer[0] : ':';
  }

  std::string Text(unsigned long lcType, const char* fallback) const {
    char buffer[TextBufferSize] = {};
    const int written = source_.localeInfo(locale_, lcType, buffer, TextBufferSize);
    if (written <= 0) return fallback;
    // The count includes the zero byte: 3 for "AM" gives two characters, 1 gives an empty text.
    return std::string(buffer, static_cast<std::size_t>(written - 1));
  }

  long Number(unsigned long lcType) const { return WholeNumber(Text(lcType, "0")); }

 private:
  const LocaleSource& source_;
  unsigned long locale_;
};

}  // namespace

TimeSettings LoadTimeSettings(const LocaleSource& source) {
  const LocaleReader reader(source);
  TimeSettings settings;
  settings.separator = reader.Separator();
  settings.amDesignator = reader.Text(lctype::AmDesignator, "am");
  settings.pmDesignator = reader.Text(lctype::PmDesignator, "pm");
  const char* hour = reader.Number(lctype::LeadingZero) != 0 ? "hh" : "h";
  std::string prefix, postfix;
  if (reader.Number(lctype::TwentyFourHours) == 0) {
    if (reader.Number(lctype::DesignatorBefore) != 0)
      prefix = "AMPM ";
    else
      postfix = " AMPM";
  }
  // For instance "hh:mm:ss" for 24 hours with a leading zero, "AMPM h:mm:ss" for 12 hours with the
  // designator in front.
  settings.longTimePattern = prefix + hour + ":mm:ss" + postfix;
  return settings;
}

}  // namespace schedule
