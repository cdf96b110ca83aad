#include "linux/Application.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <cctype>
#include <vector>

#include "app/ApplicationTitle.h"
#include "app/ExceptionText.h"
#include "forms/Exceptions.h"
#include "linux/Cp1252.h"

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

const app::TitleSeams linuxTitle = {
    [](std::string&) {},  // file names are already the display's text
    [](std::string& text) {
      for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    },
    [](unsigned char) { return false; },  // UTF-8: no byte begins a double-byte character
};

// The active window of the program (the main window, or a box already open over it), or else any
// visible one: the box stays over it and takes the program's input until it is dismissed.
GtkWindow* BoxOwner() {
  GtkWindow* owner = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next) {
    GtkWindow* window = GTK_WINDOW(w->data);
    if (gtk_widget_get_visible(GTK_WIDGET(window)) && (!owner || gtk_window_is_active(window))) owner = window;
  }
  g_list_free(windows);
  return owner;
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
  static const std::string title = app::DeriveTitle(ProgramFileName(), linuxTitle);
  return title;
}

void ShowException(const std::exception_ptr& error) {
  try {
    const ExceptionInfo info = DescribeException(error);
    // Code page 1252 has no lead bytes.
    const std::string text =
        Cp1252ToUtf8(app::ExceptionDisplayText(info.message, [](unsigned char) { return false; }));
    GtkWindow* owner = BoxOwner();
    GtkWidget* box = gtk_message_dialog_new(owner, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s",
                                            text.c_str());
    gtk_window_set_title(GTK_WINDOW(box), ApplicationTitle().c_str());
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
  } catch (...) {
    // Nothing sensible is left to show; the program goes on.
  }
}

}  // namespace desktop
