/*
 * Forwards the short overloads to the seams in Calls(), looked up at each call.
 */
#include "input/InputCalls.h"

namespace input {

void ClickPulse() { ClickPulse(Calls().pulse); }

void Delay(std::int32_t ms) { Delay(ms, Calls().delay); }

}  // namespace input
