#pragma once
// The order in which Tab and Shift+Tab move the focus through a form's controls.

#include <cstddef>
#include <string>
#include <vector>

#include "description/FormModel.h"

namespace description {

// The tab stops, in tab order: each parent's windowed controls by their place in its tab order,
// every one followed by the controls it holds; of these, the ones whose TabStop is on.
std::vector<std::string> TabStops(const FormModel& form);

// The stop that Tab (forward) or Shift+Tab focuses among `count` stops that can take the focus,
// from the one at `current` (count when none of them has it): the next one, wrapping around at
// the ends; with none focused, the first or the last.
std::size_t NextTabStop(std::size_t count, std::size_t current, bool forward);

}  // namespace description
