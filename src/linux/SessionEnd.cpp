#include "linux/SessionEnd.h"

#include <gio/gio.h>
#include <glib-unix.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "linux/Application.h"

namespace desktop {
namespace {

constexpr int InterruptedExitCode = 128 + SIGINT;

gboolean EndByTerminate(gpointer) {
  EndSession(0);
  return G_SOURCE_CONTINUE;  // a second signal is taken the same way, never by the default action
}

gboolean EndByInterrupt(gpointer) {
  EndSession(InterruptedExitCode);
  return G_SOURCE_CONTINUE;
}

// Without the variable and without the bus's usual socket, asking GLib for the connection would
// have it start a bus of its own (dbus-launch): there is none to lose then.
bool HasSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime && g_file_test((std::string(runtime) + "/bus").c_str(), G_FILE_TEST_EXISTS);
}

}  // namespace

void KeepRunningWithoutTheSessionBus() {
  if (!HasSessionBus()) return;
  // Kept for the program's life: GLib holds the shared connection only weakly, and one made anew
  // later would exit on close again.
  if (GDBusConnection* shared = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr))
    g_dbus_connection_set_exit_on_close(shared, FALSE);
}

void WatchSessionEndSignals() {
  g_unix_signal_add(SIGTERM, &EndByTerminate, nullptr);
  g_unix_signal_add(SIGHUP, &EndByTerminate, nullptr);
  g_unix_signal_add(SIGINT, &EndByInterrupt, nullptr);
}

}  // namespace desktop
