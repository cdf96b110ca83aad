#include "linux/Application.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <cctype>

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

// Wakes a hold's waiting pass at the hold's end, when nothing else comes first. One source serves
// every hold: each pass sets its own end before it waits and clears it after, nested holds included.
GSource* HoldEnd() {
  static GSourceFuncs funcs = {nullptr, nullptr,
                               [](GSource* source, GSourceFunc, gpointer) -> gboolean {
                                 g_source_set_ready_time(source, -1);
                                 return G_SOURCE_CONTINUE;
                               },
                               nullptr, nullptr, nullptr};
  static GSource* const source = [] {
    GSource* s = g_source_new(&funcs, sizeof(GSource));
    g_source_set_name(s, "Morvane hold end");
    g_source_attach(s, nullptr);
    return s;
  }();
  return source;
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
  if (msLeft <= 0) return;
  GSource* end = HoldEnd();
  g_source_set_ready_time(end, g_get_monotonic_time() + static_cast<gint64>(msLeft) * 1000);
  g_main_context_iteration(nullptr, TRUE);
  g_source_set_ready_time(end, -1);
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
