#include "linux/Application.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include "text/ExceptionText.h"
#include "description/Exceptions.h"
#include "text/Cp1252.h"
#include "linux/ExceptionBox.h"
#include "linux/TitleRule.h"

namespace desktop {
namespace {

bool terminated = false;

gboolean TakeQuitRequest(gpointer) {
  terminated = true;
  return G_SOURCE_REMOVE;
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

void PostQuit() { g_idle_add_full(G_PRIORITY_HIGH, &TakeQuitRequest, nullptr, nullptr); }

bool Terminated() { return terminated; }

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
