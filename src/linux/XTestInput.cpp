#include "linux/XTestInput.h"

#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "description/Exceptions.h"
#include "input/ClickPulse.h"
#include "linux/InputMessages.h"

namespace desktop {
namespace {

Display* XDisplayOf(GdkDisplay* display) {
  if (!display || !GDK_IS_X11_DISPLAY(display)) throw Exception(messages::NoXDisplay);
  return GDK_DISPLAY_XDISPLAY(display);
}

class XTestPath : public InputPath {
 public:
  void Prepare(GtkWidget* window) override {
    Display* x = XDisplayOf(gtk_widget_get_display(window));
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(x, &eventBase, &errorBase, &major, &minor)) throw Exception(messages::NoXTest);
  }

  // mouse_event's flags onto XTest: button 1 down or up, wherever the pointer is, flushed at once so
  // the hold runs between events that have left the program.
  void SendButtonEvent(std::uint32_t flags) override {
    Display* x = XDisplayOf(gdk_display_get_default());
    if (flags & input::LeftDown) XTestFakeButtonEvent(x, 1, True, CurrentTime);
    if (flags & input::LeftUp) XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XFlush(x);
  }
};

}  // namespace

InputPath& XTestInputPath() {
  static XTestPath path;
  return path;
}

}  // namespace desktop
