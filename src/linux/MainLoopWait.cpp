#include "linux/MainLoopWait.h"

#include <glib.h>

#include "linux/Application.h"

namespace desktop {

WaitEnd WaitInMainLoop(const std::function<bool()>& done, int timeoutMs, bool endOnQuit) {
  // The deadline is a source of its own, so that the blocking iteration wakes for it.
  bool timedOut = false;
  const guint deadline = g_timeout_add_full(
      G_PRIORITY_HIGH, static_cast<guint>(timeoutMs > 0 ? timeoutMs : 0),
      [](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &timedOut, nullptr);
  WaitEnd end = WaitEnd::Done;
  for (;;) {
    if (done()) break;
    if (endOnQuit && Terminated()) {
      end = WaitEnd::QuitRequested;
      break;
    }
    if (timedOut) {
      end = WaitEnd::TimedOut;
      break;
    }
    g_main_context_iteration(nullptr, TRUE);
  }
  if (!timedOut) g_source_remove(deadline);
  return end;
}

}  // namespace desktop
