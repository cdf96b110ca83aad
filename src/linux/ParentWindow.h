#pragma once
// The program's window as the desktop portal names a parent window, so that the desktop's dialog
// belongs to it (modal to it, and saying whose it is): "wayland:" with the handle the compositor
// gives for the window, "x11:" with its id in hex when it is an X11 window (XWayland). Empty when
// neither can be had: the dialog then stands on its own.

#include <string>

typedef struct _GdkWindow GdkWindow;  // NOLINT(bugprone-reserved-identifier): GTK's own name; no GTK include here
typedef struct _GtkWidget GtkWidget;  // NOLINT(bugprone-reserved-identifier): GTK's own name; no GTK include here

namespace desktop {

class ParentWindow {
 public:
  // On Wayland the handle is asked of the compositor and waited for in the main loop, up to
  // timeoutMs. It stays valid, for the portal to look up, until this object goes.
  ParentWindow(GtkWidget* window, int timeoutMs);
  ~ParentWindow();
  ParentWindow(const ParentWindow&) = delete;
  ParentWindow& operator=(const ParentWindow&) = delete;

  const std::string& Id() const { return id_; }

 private:
  GdkWindow* exported_ = nullptr;
  std::string id_;
};

}  // namespace desktop
