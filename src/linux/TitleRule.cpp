#include "linux/TitleRule.h"

#include <glib.h>

#include "text/ApplicationTitle.h"

namespace desktop {
namespace {

// Unicode's lower case, as the Windows rule lowers every letter of its code page. The shared rule
// keeps one byte as the first character, so the text may begin with the rest of a first character
// that is longer in UTF-8: those continuation bytes stay as they are.
void LowerUtf8(std::string& text) {
  std::size_t first = 0;
  while (first < text.size() && (static_cast<unsigned char>(text[first]) & 0xC0) == 0x80) ++first;
  const std::string rest = text.substr(first);
  if (!g_utf8_validate(rest.data(), static_cast<gssize>(rest.size()), nullptr)) return;
  gchar* lowered = g_utf8_strdown(rest.data(), static_cast<gssize>(rest.size()));
  text.replace(first, std::string::npos, lowered);
  g_free(lowered);
}

const text::TitleSeams linuxTitle = {
    [](std::string&) {},  // file names are already the display's text
    &LowerUtf8,
    [](unsigned char) { return false; },  // the first character's other bytes: see LowerUtf8
};

}  // namespace

std::string TitleOfProgramFile(const std::string& fileName) { return text::DeriveTitle(fileName, linuxTitle); }

}  // namespace desktop
