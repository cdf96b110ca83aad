// Start in a Wayland session without XWayland: no button events can be synthesised for other
// programs, and Start says so in German instead of running a schedule that would click nothing.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "forms/Exceptions.h"
#include "linux/Application.h"
#include "linux/Cp1252.h"
#include "linux/InputMessages.h"
#include "linux/MainForm.h"
#include "linux/Program.h"

namespace {

TEST(WaylandStartTest, StartSaysThatNoInputCanBeSynthesisedAndTheScheduleStaysStopped) {
  ASSERT_STREQ("GdkWaylandDisplay", G_OBJECT_TYPE_NAME(gdk_display_get_default()));
  desktop::TMainForm form(desktop::MainFormDescriptionText());
  desktop::MainForm = &form;
  gtk_widget_show(form.Window());
  // The click's handler runs guarded: its exception reaches the box, whose text is read in the
  // box's own loop before it is dismissed.
  std::string shown;
  g_timeout_add(50, [](gpointer text) -> gboolean {
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* box = nullptr;
    for (GList* w = windows; w; w = w->next)
      if (GTK_IS_MESSAGE_DIALOG(w->data)) box = GTK_WIDGET(w->data);
    g_list_free(windows);
    if (!box) return G_SOURCE_CONTINUE;
    gchar* boxText = nullptr;
    g_object_get(box, "text", &boxText, nullptr);
    *static_cast<std::string*>(text) = boxText ? boxText : "";
    g_free(boxText);
    gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    return G_SOURCE_REMOVE;
  }, &shown);
  gtk_button_clicked(GTK_BUTTON(form.StartButton));
  EXPECT_EQ(desktop::Cp1252ToUtf8(desktop::messages::NoXDisplay), shown);
  EXPECT_EQ("Mausklicks k\xC3\xB6nnen nicht erzeugt werden: Das Programm l\xC3\xA4uft auf keiner X11-Anzeige "
            "(Wayland-Sitzung ohne XWayland)",
            shown);
  EXPECT_TRUE(gtk_widget_is_sensitive(form.StartButton));
  EXPECT_FALSE(gtk_widget_is_sensitive(form.StopButton));
  EXPECT_FALSE(form.Timer->Enabled());
  desktop::MainForm = nullptr;
}

}  // namespace
