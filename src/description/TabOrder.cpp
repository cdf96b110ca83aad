/*
 * Flattens the components into tab order by a depth-first walk from the form's name, and steps
 * through such a list.
 */
#include "description/TabOrder.h"

#include <algorithm>

namespace description {
namespace {

void CollectTabStops(const FormModel& form, const std::string& parent, std::vector<std::string>& stops) {
  std::vector<const ComponentModel*> children;
  for (const ComponentModel& component : form.components)
    if (component.parent == parent && component.tabPosition >= 0) children.push_back(&component);
  std::sort(children.begin(), children.end(),
            [](const ComponentModel* a, const ComponentModel* b) { return a->tabPosition < b->tabPosition; });
  for (const ComponentModel* child : children) {
    // A control that is no stop is left out, but its children are still visited.
    if (child->tabStop) stops.push_back(child->name);
    CollectTabStops(form, child->name, stops);
  }
}

}  // namespace

std::vector<std::string> TabStops(const FormModel& form) {
  std::vector<std::string> stops;
  CollectTabStops(form, form.name, stops);
  return stops;
}

std::size_t NextTabStop(std::size_t count, std::size_t current, bool forward) {
  if (current >= count) return forward ? 0 : count - 1;
  // Adding count first keeps the unsigned value from wrapping: with 3 stops, back from 0 is (0 + 3
  // - 1) % 3 = 2.
  return forward ? (current + 1) % count : (current + count - 1) % count;
}

}  // namespace description
