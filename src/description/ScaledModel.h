#pragma once
// The form's layout scaled to the height that its font measures on the screen.

#include "description/FormModel.h"

namespace description {

// As Windows' MulDiv: value * multiplier / divisor, the exact quotient rounded half away from zero.
int MulDiv(int value, int multiplier, int divisor);

// Positions, sizes and the client size scaled by measured / TextHeight, rounded as MulDiv rounds;
// TextHeight becomes the measured height. Unchanged when they are equal.
FormModel ScaleFormModel(FormModel form, int measuredTextHeight);

}  // namespace description
