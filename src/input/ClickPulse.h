#pragma once
// The click pulse: the left button pressed at the pointer, held 100 ms, released.

#include <cstdint>
#include <functional>

namespace input {

constexpr std::uint32_t LeftDown = 0x0002;  // MOUSEEVENTF_LEFTDOWN
constexpr std::uint32_t LeftUp = 0x0004;    // MOUSEEVENTF_LEFTUP
constexpr std::int32_t HoldMs = 100;

// Each carries what it needs with it, as a capture.
struct PulseSeams {
  // Shaped like mouse_event: flags, dx, dy, data, extra information.
  std::function<void(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data, std::uintptr_t extra)>
      mouseEvent;
  std::function<void(std::int32_t ms)> hold;
};

// Nothing is tested between the steps: whatever runs during the hold, the release follows the press.
void ClickPulse(const PulseSeams& seams);

// Through Calls().pulse: the system's button events, held by Delay.
void ClickPulse();

}  // namespace input
