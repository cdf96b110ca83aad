#include "linux/AccessibilityBus.h"

#include <X11/Xlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace desktop {
namespace {

// The variable's value, empty when it is not set.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

bool Set(const char* name) { return !Variable(name).empty(); }

// Where D-Bus looks for the session bus when no address is given, before it autolaunches one.
bool SessionBusSocketExists() {
  const std::string runtime = Variable("XDG_RUNTIME_DIR");
  if (runtime.empty()) return false;
  const std::string socket = runtime + "/bus";
  struct stat status {};
  return stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

// The accessibility bus of the X display, announced on its root window by the bus launcher.
bool RootWindowNamesAccessibilityBus() {
  if (!Set("DISPLAY")) return false;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  bool named = false;
  const Atom property = XInternAtom(display, "AT_SPI_BUS", True);
  if (property != None) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success)
      named = count > 0;
    if (data) XFree(data);
  }
  XCloseDisplay(display);
  return named;
}

}  // namespace

void LeaveOutTheBridgeWithoutABus() {
  if (Set("AT_SPI_BUS_ADDRESS") || Set("DBUS_SESSION_BUS_ADDRESS") || SessionBusSocketExists() ||
      RootWindowNamesAccessibilityBus())
    return;
  setenv("NO_AT_BRIDGE", "1", 1);
}

}  // namespace desktop
