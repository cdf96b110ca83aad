#pragma once
// Delay: waits a count of milliseconds on the tick counter while dispatching pending messages.

#include <cstdint>
#include <functional>

namespace input {

// Each carries what it needs with it, as a capture.
struct DelaySeams {
  std::function<std::uint32_t()> tickCount;  // milliseconds since start-up, wrapping at 2^32
  // Handles every pending message and returns. It is told how many milliseconds of the wait are left
  // (0 or less for none): a platform may wait that long at most for the next message rather than
  // have Delay poll; the Windows program's pass never waits.
  std::function<void(std::int32_t msLeft)> dispatchPass;
};

// One pass runs before every test, so even a count of 0 or less runs exactly one; the elapsed
// count is taken modulo 2^32, so the wait is the same at every reading of the counter.
void Delay(std::int32_t ms, const DelaySeams& seams);

// Through Calls().delay: the real tick counter and the application's dispatch pass.
void Delay(std::int32_t ms);

}  // namespace input
