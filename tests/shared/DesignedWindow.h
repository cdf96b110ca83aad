#pragma once
// The main window as it is designed (designed_window.txt): the controls' places, sizes, texts and
// enabled states at 96 dpi, and the tab order. Read once, by every tier's layout and tab tests.

#include <string>
#include <vector>

namespace designtest {

struct DesignedControl {
  std::string name, className;
  int left, top, width, height;  // in the parent's client area
  std::string text;              // empty for none
  bool enabled;
};

struct DesignedWindow {
  int left, top, clientWidth, clientHeight;
  std::vector<DesignedControl> controls;  // the windowed controls
  std::string labelName;
  int labelLeft, labelTop, labelHeight;
  std::vector<std::string> tabStops;  // in tab order
};

// Throws std::logic_error for a line that the table's format does not allow.
const DesignedWindow& Design();

// The tab stops that Tab (or Shift+Tab) focuses one after the other from the first tab stop on, the
// disabled ones passed over: once round, back to the first, and `further` stops on.
std::vector<std::string> TabWalk(const std::vector<std::string>& disabled, bool backwards, int further = 0);

}  // namespace designtest
