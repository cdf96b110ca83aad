#include "linux/Application.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <vector>

#include "text/ExceptionText.h"
#include "description/Exceptions.h"
#include "text/Cp1252.h"
#include "linux/ExceptionBox.h"
#include "linux/TitleRule.h"

namespace desktop {
namespace {

bool terminated = false;
int exitCode = 0;

gboolean TakeQuitRequest(gpointer) {
  terminated = true;
  return G_SOURCE_REMOVE;
}

// One iteration of the main context as g_main_context_iteration runs it, but with the poll's wait
// cut at maxWaitMs. Changing a source instead (a ready time, a timeout source) would wake the poll
// at once: GLib signals its wake-up descriptor at every such change.
void IterateWaitingAtMost(std::int32_t maxWaitMs) {
  GMainContext* context = g_main_context_default();
  if (!g_main_context_acquire(context)) return;
  gint maxPriority = 0;
  g_main_context_prepare(context, &maxPriority);
  // Kept from pass to pass; a nested pass uses it only after this one has checked its results.
  static std::vector<GPollFD> fds(16);
  gint timeout = 0;
  gint count = 0;
  while ((count = g_main_context_query(context, maxPriority, &timeout, fds.data(), static_cast<gint>(fds.size()))) >
         static_cast<gint>(fds.size()))
    fds.resize(static_cast<std::size_t>(count));
  if (timeout < 0 || timeout > maxWaitMs) timeout = maxWaitMs;
  g_main_context_get_poll_func(context)(fds.data(), static_cast<guint>(count), timeout);
  if (g_main_context_check(context, maxPriority, fds.data(), count)) g_main_context_dispatch(context);
  g_main_context_release(context);
}

std::string ProgramFileName() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "morvane";
  const std::string full(path, static_cast<std::size_t>(length));
  return full.substr(full.find_last_of('/') + 1);
}

}  // namespace

void DispatchPass() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

void HoldDispatchPass(std::int32_t msLeft) {
  DispatchPass();
  if (msLeft > 0) IterateWaitingAtMost(msLeft);
}

void PostQuit() { g_idle_add_full(G_PRIORITY_HIGH, &TakeQuitRequest, nullptr, nullptr); }

bool Terminated() { return terminated; }

void EndSession(int code) {
  if (!terminated) exitCode = code;
  terminated = true;
}

int ExitCode() { return exitCode; }

void RunMessageLoop() {
  while (!terminated) Guarded([] { g_main_context_iteration(nullptr, TRUE); });
}

const std::string& ApplicationTitle() {
  static const std::string title = TitleOfProgramFile(ProgramFileName());
  return title;
}

void ShowException(const std::exception_ptr& error) {
  try {
    const ExceptionInfo info = DescribeException(error);
    // Code page 1252 has no lead bytes.
    const std::string text =
        text::Cp1252ToUtf8(text::ExceptionDisplayText(info.message, [](unsigned char) { return false; }));
    RunExceptionBox(text, ApplicationTitle());
  } catch (...) {
    // Nothing sensible is left to show; the program goes on.
  }
}

}  // namespace desktop
