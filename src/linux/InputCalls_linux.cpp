// The input layer's binding in the Linux program: button events through the session's path
// (linux/InputPath.h), the monotonic clock and a GLib dispatch pass.
#include "input/InputCalls.h"
#include "linux/Application.h"
#include "linux/InputPath.h"
#include "linux/SystemClock.h"

namespace input {

InputCalls& Calls() {
  static InputCalls calls = {
      {&desktop::SendButtonEvent, [](std::int32_t ms) { Delay(ms); }},
      {&desktop::TickCount, &desktop::HoldDispatchPass},
  };
  return calls;
}

}  // namespace input
