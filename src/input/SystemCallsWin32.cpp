/*
 * Supplies the Windows bindings behind Calls() and the short overloads that run on them. A click
 * takes Calls().pulse, whose hold comes back through Delay and Calls().delay, so messages are
 * dispatched while the button is down.
 */
#include <windows.h>

#include "forms/ApplicationHost.h"
#include "input/SystemCalls.h"

namespace input {

SystemCalls& Calls() {
  static SystemCalls calls = {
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

void ClickPulse() { ClickPulse(Calls().pulse); }

void Delay(std::int32_t ms) { Delay(ms, Calls().delay); }

}  // namespace input
