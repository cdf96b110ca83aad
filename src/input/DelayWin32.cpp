/*
 * Binds Delay to GetTickCount and the host's ProcessMessages, so other handlers can run during a
 * wait.
 */
#include <windows.h>

#include "forms/ApplicationHost.h"
#include "input/Delay.h"

namespace input {

void Delay(std::int32_t ms) {
  static const DelaySeams system = {
      [] { return static_cast<std::uint32_t>(GetTickCount()); },
      [] { forms::Host()->ProcessMessages(); },
  };
  Delay(ms, system);
}

}  // namespace input
