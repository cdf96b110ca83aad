#include "WindowTestSupport.h"

#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <ostream>

namespace windowtest {

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << r.left << "," << r.top << " " << r.width << "x" << r.height;
}

Rect ClientRect(const desktop::MainWindow& form, GtkWidget* control) {
  GtkWidget* client = gtk_bin_get_child(GTK_BIN(form.Window()));
  int x = 0, y = 0;
  gtk_widget_translate_coordinates(control, client, 0, 0, &x, &y);
  return {x, y, gtk_widget_get_allocated_width(control), gtk_widget_get_allocated_height(control)};
}

namespace {

Display* XDisplay() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

bool ViewableOnTheServer(GtkWidget* widget) {
  GdkWindow* window = gtk_widget_get_window(widget);
  if (!window || !gtk_widget_get_mapped(widget)) return false;
  XWindowAttributes attributes{};
  return XGetWindowAttributes(XDisplay(), GDK_WINDOW_XID(window), &attributes) && attributes.map_state == IsViewable;
}

GtkWidget* keyboardWindow = nullptr;  // the shown form's window, which the keys are meant for

// On a loaded machine the window manager can be late to give the window the focus, or take it
// away for a moment: keys are sent only once the window is active.
void EnsureKeyboardFocus() {
  if (!keyboardWindow || gtk_window_is_active(GTK_WINDOW(keyboardWindow))) return;
  GdkWindow* window = gtk_widget_get_window(keyboardWindow);
  XSetInputFocus(XDisplay(), GDK_WINDOW_XID(window), RevertToParent, CurrentTime);
  PumpUntil([] { return gtk_window_is_active(GTK_WINDOW(keyboardWindow)); }, 15000);
}

// Waits until the X server has answered everything sent so far and the program has handled what
// came back.
void Settle() {
  XSync(XDisplay(), False);
  PumpFor(30);
}

}  // namespace

void PointAt(GtkWidget* widget) {
  GdkWindow* top = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
  int originX = 0, originY = 0, x = 0, y = 0;
  gdk_window_get_origin(top, &originX, &originY);
  gtk_widget_translate_coordinates(widget, gtk_widget_get_toplevel(widget), gtk_widget_get_allocated_width(widget) / 2,
                                   gtk_widget_get_allocated_height(widget) / 2, &x, &y);
  XTestFakeMotionEvent(XDisplay(), -1, originX + x, originY + y, CurrentTime);
  Settle();
}

bool ButtonOneDown() {
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned mask = 0;
  Display* d = XDisplay();
  XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rootX, &rootY, &x, &y, &mask);
  return (mask & Button1Mask) != 0;
}

void ClickOn(GtkWidget* widget) {
  PointAt(widget);
  Display* d = XDisplay();
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  Settle();
}

void PressKey(unsigned keysym, bool shift) {
  EnsureKeyboardFocus();
  Display* d = XDisplay();
  const KeyCode shiftKey = XKeysymToKeycode(d, XK_Shift_L);
  const KeyCode key = XKeysymToKeycode(d, keysym);
  if (shift) XTestFakeKeyEvent(d, shiftKey, True, CurrentTime);
  XTestFakeKeyEvent(d, key, True, CurrentTime);
  XTestFakeKeyEvent(d, key, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(d, shiftKey, False, CurrentTime);
  Settle();
}

namespace {

LoggedWarnings* collecting = nullptr;

// Everything logged goes to stderr as usual; warnings and worse also to the collecting object.
GLogWriterOutput WriteLog(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer) {
  if (collecting && (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))) {
    std::string domain, message;
    for (gsize i = 0; i < count; ++i) {
      const std::string key = fields[i].key;
      const char* value = static_cast<const char*>(fields[i].value);
      if (fields[i].length >= 0) continue;  // only text fields are read
      if (key == "GLIB_DOMAIN") domain = value;
      if (key == "MESSAGE") message = value;
    }
    collecting->Add(domain + ": " + message);
  }
  return g_log_writer_default(level, fields, count, nullptr);
}

}  // namespace

LoggedWarnings::LoggedWarnings() {
  static const bool installed = (g_log_set_writer_func(&WriteLog, nullptr, nullptr), true);
  (void)installed;
  collecting = this;
}

LoggedWarnings::~LoggedWarnings() { collecting = nullptr; }

NumericLocale::NumericLocale(const char* name) : previous_(setlocale(LC_NUMERIC, nullptr)) {
  setenv("LOCPATH", MORVANE_TEST_LOCALES, 0);
  set_ = setlocale(LC_NUMERIC, name) != nullptr;
}

NumericLocale::~NumericLocale() { setlocale(LC_NUMERIC, previous_.c_str()); }

void WaitUntilShown(GtkWidget* shown) {
  GtkWindow* window = GTK_WINDOW(shown);
  // A loaded machine can keep the window manager from activating it for a while.
  // GTK counts the window mapped once it has asked for it; the X server maps it only when the window
  // manager has handled the request, and giving the focus before that is an X error (BadMatch).
  ASSERT_TRUE(PumpUntil([window] { return ViewableOnTheServer(GTK_WIDGET(window)); }, 15000))
      << "the window manager did not map the window";
  if (!PumpUntil([window] { return gtk_window_is_active(window); }, 5000)) {
    XSetInputFocus(XDisplay(), GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(window))), RevertToParent, CurrentTime);
    ASSERT_TRUE(PumpUntil([window] { return gtk_window_is_active(window); }, 15000))
        << "the window manager did not activate the window";
  }
  keyboardWindow = shown;
}

void NoLongerShown() { keyboardWindow = nullptr; }

}  // namespace windowtest
