#pragma once
// The click pulse: the left button pressed at the pointer, held 100 ms, released.

#include <cstdint>

namespace input {

constexpr std::uint32_t LeftDown = 0x0002;  // MOUSEEVENTF_LEFTDOWN
constexpr std::uint32_t LeftUp = 0x0004;    // MOUSEEVENTF_LEFTUP
constexpr std::int32_t HoldMs = 100;

struct PulseSeams {
  // Shaped like mouse_event: flags, dx, dy, data, extra information.
  void (*mouseEvent)(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data,
                     std::uintptr_t extra);
  void (*hold)(std::int32_t ms);
};

// Nothing is tested between the steps: whatever runs during the hold, the release follows the press.
void ClickPulse(const PulseSeams& seams);

// mouse_event and Delay.
void ClickPulse();

}  // namespace input
