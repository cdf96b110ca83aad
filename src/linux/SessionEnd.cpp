#include "linux/SessionEnd.h"

#include <glib-unix.h>

#include <csignal>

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

}  // namespace

void WatchSessionEndSignals() {
  g_unix_signal_add(SIGTERM, &EndByTerminate, nullptr);
  g_unix_signal_add(SIGHUP, &EndByTerminate, nullptr);
  g_unix_signal_add(SIGINT, &EndByInterrupt, nullptr);
}

}  // namespace desktop
