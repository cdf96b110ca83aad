#pragma once
// The system behind the click pulse and Delay, bound in one file per program. Tests put seams of
// their own here; production never changes them.

#include "input/ClickPulse.h"
#include "input/Delay.h"

namespace input {

struct InputCalls {
  PulseSeams pulse;  // the system's button events, held by Delay
  DelaySeams delay;  // the tick counter and the application's dispatch pass
};

InputCalls& Calls();

}  // namespace input
