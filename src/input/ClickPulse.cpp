/*
 * Presses, holds and releases the left button through the caller's seams, in that order.
 */
#include "input/ClickPulse.h"

namespace input {

void ClickPulse(const PulseSeams& seams) {
  seams.mouseEvent(LeftDown, 0, 0, 0, 0);
  seams.hold(HoldMs);
  seams.mouseEvent(LeftUp, 0, 0, 0, 0);
}

}  // namespace input
