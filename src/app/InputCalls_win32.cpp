// The input layer's binding in the Windows program: mouse_event, GetTickCount and the application's
// dispatch pass.
#include <windows.h>

#include "forms/ApplicationHost.h"
#include "input/InputCalls.h"

namespace input {

InputCalls& Calls() {
  static InputCalls calls = {
      {
          [](std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data, std::uintptr_t extra) {
            mouse_event(flags, static_cast<DWORD>(dx), static_cast<DWORD>(dy), data, extra);
          },
          [](std::int32_t ms) { Delay(ms); },
      },
      {
          [] { return static_cast<std::uint32_t>(GetTickCount()); },
          [](std::int32_t) { forms::Host()->ProcessMessages(); },  // polls: never waits
      },
  };
  return calls;
}

}  // namespace input
