#include "input/Delay.h"

namespace input {

void Delay(std::int32_t ms, const DelaySeams& seams) {
  const std::uint32_t start = seams.tickCount();
  std::int32_t left = ms;
  for (;;) {
    seams.dispatchPass(left);
    const std::uint32_t elapsed = seams.tickCount() - start;
    // Compared as a signed 64-bit number: a non-negative elapsed count against a signed ms.
    if (static_cast<std::int64_t>(elapsed) >= ms) return;
    left = static_cast<std::int32_t>(ms - static_cast<std::int64_t>(elapsed));  // 1..ms
  }
}

}  // namespace input
