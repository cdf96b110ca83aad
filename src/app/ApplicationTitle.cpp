/*
 * Makes a title out of a module path: "C:\APPS\MORVANE.EXE" loses its folder, then everything from
 * the first dot, and ends as "M" plus "ORVANE" passed through lowerCase.
 */
#include "app/ApplicationTitle.h"

namespace app {

std::string DeriveTitle(std::string modulePath, const TitleSeams& seams) {
  seams.oemToAnsi(modulePath);
  std::string title = modulePath;
  const std::size_t backslash = title.rfind('\\');
  if (backslash != std::string::npos) title.erase(0, backslash + 1);
  const std::size_t stop = title.find('.');
  if (stop != std::string::npos) title.erase(stop);
  if (title.size() > 1) {
    std::string rest = title.substr(1);
    seams.lowerCase(rest);
    title.replace(1, std::string::npos, rest);
  }
  return title;
}

}  // namespace app
