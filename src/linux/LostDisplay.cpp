#include "linux/LostDisplay.h"

#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace desktop {
namespace {

int ReportLostXDisplay(Display* display) {
  std::fprintf(stderr, "morvane: lost the connection to the X display %s (the X server ended or closed it)\n",
               DisplayString(display));
  _exit(1);  // as GDK does: the exit handlers would talk to the display that is gone
}

std::string waylandDisplayName;

// GDK's Wayland back-end says so through GLib's structured log, then ends the process with 1
// (g_log_set_handler never sees these).
bool SaysWaylandDisplayLost(const GLogField* fields, gsize count) {
  static const char* const lost[] = {"Error flushing display", "Error reading events from display",
                                     "dispatching to Wayland display", "Lost connection to Wayland compositor"};
  bool fromGdk = false;
  const char* message = nullptr;
  for (gsize i = 0; i < count; ++i) {
    if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0 && fields[i].length < 0)
      fromGdk = std::strcmp(static_cast<const char*>(fields[i].value), "Gdk") == 0;
    if (std::strcmp(fields[i].key, "MESSAGE") == 0 && fields[i].length < 0)
      message = static_cast<const char*>(fields[i].value);
  }
  if (!fromGdk || !message) return false;
  for (const char* text : lost)
    if (std::strstr(message, text)) return true;
  return false;
}

GLogWriterOutput WriteLog(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
  if (SaysWaylandDisplayLost(fields, count)) {
    std::fprintf(stderr,
                 "morvane: lost the connection to the Wayland display %s (the compositor ended or closed it)\n",
                 waylandDisplayName.c_str());
    _exit(1);
  }
  return g_log_writer_default(level, fields, count, nullptr);
}

}  // namespace

void ReportLostDisplay(GdkDisplay* display) {
  if (GDK_IS_X11_DISPLAY(display)) XSetIOErrorHandler(&ReportLostXDisplay);
  if (GDK_IS_WAYLAND_DISPLAY(display)) {
    waylandDisplayName = gdk_display_get_name(display);
    g_log_set_writer_func(&WriteLog, nullptr, nullptr);
  }
}

}  // namespace desktop
