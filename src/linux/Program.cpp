#include "linux/Program.h"

#include <gtk/gtk.h>

#include "linux/Application.h"

namespace desktop {

int RunProgram() {
  gtk_init(nullptr, nullptr);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Morvane");
  g_signal_connect(window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) -> gboolean {
                     PostQuit();
                     return TRUE;
                   }),
                   nullptr);
  gtk_widget_show_all(window);
  RunMessageLoop();
  gtk_widget_destroy(window);
  return 0;
}

}  // namespace desktop
