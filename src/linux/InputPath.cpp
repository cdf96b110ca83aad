/*
 * Chooses the portal or the XTEST path at first use and keeps it, so Prepare and the later button
 * events share one path even if the environment changes.
 */
#include "linux/InputPath.h"

#include <cstdlib>

#include "linux/PortalInput.h"
#include "linux/XTestInput.h"

namespace desktop {

bool InWaylandSession() {
  // A variable set to nothing counts as unset.
  const char* display = std::getenv("WAYLAND_DISPLAY");
  return display && *display;
}

InputPath& SessionInputPath() {
  static InputPath& path = InWaylandSession() ? PortalInputPath() : XTestInputPath();
  return path;
}

void CheckInputAvailable(GdkDisplay* display) { SessionInputPath().Prepare(display); }

void SendButtonEvent(std::uint32_t flags, std::int32_t, std::int32_t, std::uint32_t, std::uintptr_t) {
  SessionInputPath().SendButtonEvent(flags);
}

}  // namespace desktop
