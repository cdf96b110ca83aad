/*
 * Refits a form model, on its own copy, from its design text height to the measured one.
 */
#include "description/ScaledModel.h"

#include <cstdint>

namespace description {

int MulDiv(int value, int multiplier, int divisor) {
  const std::int64_t product = static_cast<std::int64_t>(value) * multiplier;
  // Half the divisor pushes the product away from zero before the truncating division: 7 * 16 / 13
  // is (112 + 6) / 13 = 9, and -7 gives -9.
  const std::int64_t half = divisor / 2;
  return static_cast<int>(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

FormModel ScaleFormModel(FormModel form, int measuredTextHeight) {
  const int design = form.textHeight;
  // A height of zero or less on either side also returns the model unscaled.
  if (design <= 0 || measuredTextHeight <= 0 || measuredTextHeight == design) return form;
  for (ComponentModel& c : form.components) {
    c.left = MulDiv(c.left, measuredTextHeight, design);
    c.top = MulDiv(c.top, measuredTextHeight, design);
    c.width = MulDiv(c.width, measuredTextHeight, design);
    c.height = MulDiv(c.height, measuredTextHeight, design);
  }
  form.clientWidth = MulDiv(form.clientWidth, measuredTextHeight, design);
  form.clientHeight = MulDiv(form.clientHeight, measuredTextHeight, design);
  form.textHeight = measuredTextHeight;
  return form;
}

}  // namespace description
