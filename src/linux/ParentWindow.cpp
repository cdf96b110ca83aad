#include "linux/ParentWindow.h"

#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>

#include "linux/MainLoopWait.h"

namespace desktop {
namespace {

// The handle may hold any printable characters; it is passed on as it comes.
void OnExported(GdkWindow*, const char* handle, gpointer id) {
  *static_cast<std::string*>(id) = std::string("wayland:") + handle;
}

}  // namespace

ParentWindow::ParentWindow(GtkWidget* widget, int timeoutMs) {
  GdkWindow* window = widget ? gtk_widget_get_window(widget) : nullptr;
  if (!window) return;
  if (GDK_IS_X11_WINDOW(window)) {
    char id[32];
    std::snprintf(id, sizeof id, "x11:%lx", static_cast<unsigned long>(gdk_x11_window_get_xid(window)));
    id_ = id;
    return;
  }
  // A compositor without the protocol for it gives none.
  if (!GDK_IS_WAYLAND_WINDOW(window) || !gdk_wayland_window_export_handle(window, &OnExported, &id_, nullptr)) return;
  exported_ = window;
  WaitInMainLoop([this] { return !id_.empty(); }, timeoutMs, true);
}

ParentWindow::~ParentWindow() {
  if (exported_) gdk_wayland_window_unexport_handle(exported_);
}

}  // namespace desktop
