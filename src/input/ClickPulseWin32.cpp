/*
 * Binds the click pulse to mouse_event and Delay; without a move flag the zero offsets leave the
 * pointer where it is.
 */
#include <windows.h>

#include "input/ClickPulse.h"
#include "input/Delay.h"

namespace input {

void ClickPulse() {
  static const PulseSeams system = {
      [](std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data, std::uintptr_t extra) {
        mouse_event(flags, static_cast<DWORD>(dx), static_cast<DWORD>(dy), data, extra);
      },
      [](std::int32_t ms) { Delay(ms); },
  };
  ClickPulse(system);
}

}  // namespace input
