#pragma once
// How the click pulse's button events reach the desktop: through the X11 test extension on X11;
// through the desktop portal's RemoteDesktop session in a Wayland session, where XTest would reach
// only XWayland's windows. The path follows the session (a compositor that answers on
// WAYLAND_DISPLAY), not the GDK back-end that draws the window, and is chosen once, for the
// program's life.

#include <cstdint>

typedef struct _GtkWidget GtkWidget;  // NOLINT(bugprone-reserved-identifier): GTK's own name; no GTK include here

namespace desktop {

class InputPath {
 public:
  virtual ~InputPath() = default;
  // Readies the path before the schedule starts, perhaps asking the user (waiting in the main
  // loop); throws Exception with a German text when no button events can be had.
  // The window is the program's main window: the desktop's dialog belongs to it.
  virtual void Prepare(GtkWidget* window) = 0;
  // mouse_event's button flags (input::LeftDown, input::LeftUp), at the pointer.
  virtual void SendButtonEvent(std::uint32_t flags) = 0;
};

// A compositor accepts connections on the Wayland display named so (a name in XDG_RUNTIME_DIR, or
// an absolute path). A socket file may outlive its compositor: an X11 session started from a
// Wayland one, ssh and sudo pass WAYLAND_DISPLAY on.
bool CompositorAnswers(const char* display);

// WAYLAND_DISPLAY names a display whose compositor answers; looked at once.
bool InWaylandSession();

InputPath& SessionInputPath();

// Start's check, through the session's path.
void CheckInputAvailable(GtkWidget* window);

// The input layer's button events, shaped like mouse_event, through the session's path.
void SendButtonEvent(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data, std::uintptr_t extra);

}  // namespace desktop
