// The program's window named as the portal's parent window, on X11 (the window under XWayland):
// "x11:" with the window's id in hex, as the portal reads it; nothing for a window not yet on the
// display.
#include <gtest/gtest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include "linux/ParentWindow.h"

namespace {

TEST(ParentWindowTest, AnX11WindowIsNamedByItsIdInHex) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  EXPECT_EQ("", desktop::ParentWindow(window, 1000).Id()) << "a window not yet realised has no id";
  gtk_widget_realize(window);
  const unsigned long xid = gdk_x11_window_get_xid(gtk_widget_get_window(window));
  ASSERT_GT(xid, 9ul) << "an id whose hex and decimal forms differ";
  char expected[32];
  std::snprintf(expected, sizeof expected, "x11:%lx", xid);
  EXPECT_EQ(expected, desktop::ParentWindow(window, 1000).Id());
  gtk_widget_destroy(window);
}

}  // namespace
