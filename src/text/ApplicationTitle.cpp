/*
 * Removes the path before looking for the full stop, so one in a folder name cannot cut the title.
 */
#include "text/ApplicationTitle.h"

namespace text {

std::string DeriveTitle(std::string modulePath, const TitleSeams& seams) {
  seams.oemToAnsi(modulePath);
  std::string title = modulePath;
  const std::size_t backslash = title.rfind('\\');
  if (backslash != std::string::npos) title.erase(0, backslash + 1);
  const std::size_t stop = title.find('.');
  if (stop != std::string::npos) title.erase(stop);
  if (title.empty()) return title;
  // A lead byte with nothing after it counts as one byte, which keeps substr within the text.
  const std::size_t first = seams.isLeadByte(static_cast<unsigned char>(title[0])) && title.size() > 1 ? 2 : 1;
  if (title.size() > first) {
    std::string rest = title.substr(first);
    seams.lowerCase(rest);
    title.replace(first, std::string::npos, rest);
  }
  return title;
}

}  // namespace text
