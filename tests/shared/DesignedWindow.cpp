#include "DesignedWindow.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "DesignedWindowText.h"

namespace designtest {
namespace {

DesignedWindow Read(const std::string& text) {
  DesignedWindow design{};
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string kind;
    if (!(fields >> kind) || kind[0] == '#') continue;
    bool read = false;
    if (kind == "form") {
      read = static_cast<bool>(fields >> design.left >> design.top >> design.clientWidth >> design.clientHeight);
    } else if (kind == "control") {
      DesignedControl c{};
      int enabled = 0;
      read = static_cast<bool>(fields >> c.name >> c.className >> c.left >> c.top >> c.width >> c.height >> c.text >>
                               enabled);
      if (c.text == "-") c.text.clear();
      c.enabled = enabled != 0;
      design.controls.push_back(c);
    } else if (kind == "label") {
      read = static_cast<bool>(fields >> design.labelName >> design.labelLeft >> design.labelTop >> design.labelHeight);
    } else if (kind == "tabs") {
      for (std::string name; fields >> name;) design.tabStops.push_back(name);
      read = !design.tabStops.empty();
    }
    if (!read) throw std::logic_error("the designed window's table has a faulty line: " + line);
  }
  return design;
}

}  // namespace

const DesignedWindow& Design() {
  static const DesignedWindow design = Read(designedWindowText);
  return design;
}

std::vector<std::string> TabWalk(const std::vector<std::string>& disabled, bool backwards, int further) {
  std::vector<std::string> stops;
  for (const std::string& stop : Design().tabStops)
    if (std::find(disabled.begin(), disabled.end(), stop) == disabled.end()) stops.push_back(stop);
  if (backwards) std::reverse(stops.begin() + 1, stops.end());
  std::vector<std::string> walk;
  for (std::size_t i = 1; i <= stops.size() + static_cast<std::size_t>(further); ++i) walk.push_back(stops[i % stops.size()]);
  return walk;
}

}  // namespace designtest
