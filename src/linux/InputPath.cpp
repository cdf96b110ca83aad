#include "linux/InputPath.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "linux/PortalInput.h"
#include "linux/XTestInput.h"

namespace desktop {

bool CompositorAnswers(const char* display) {
  if (!display || !*display) return false;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (*display != '/' && !runtime) return false;
  const std::string path = *display == '/' ? std::string(display) : std::string(runtime) + "/" + display;
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool accepted = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return accepted;
}

bool InWaylandSession() {
  static const bool wayland = CompositorAnswers(std::getenv("WAYLAND_DISPLAY"));
  return wayland;
}

InputPath& SessionInputPath() {
  static InputPath& path = InWaylandSession() ? PortalInputPath() : XTestInputPath();
  return path;
}

void CheckInputAvailable(GtkWidget* window) { SessionInputPath().Prepare(window); }

void SendButtonEvent(std::uint32_t flags, std::int32_t, std::int32_t, std::uint32_t, std::uintptr_t) {
  SessionInputPath().SendButtonEvent(flags);
}

}  // namespace desktop
