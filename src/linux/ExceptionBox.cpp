#include "linux/ExceptionBox.h"

#include <gtk/gtk.h>

#include <vector>

namespace desktop {
namespace {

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

// GtkMessageDialog shows no icon of its own any more: the stop icon goes before the message.
GtkWidget* NewBox() {
  GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", "");
  GtkWidget* messageArea = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box));
  GtkWidget* icon = gtk_image_new_from_icon_name("dialog-error", GTK_ICON_SIZE_DIALOG);
  gtk_widget_set_valign(icon, GTK_ALIGN_START);
  GtkWidget* row = gtk_widget_get_parent(messageArea);
  gtk_box_pack_start(GTK_BOX(row), icon, FALSE, FALSE, 0);
  gtk_box_reorder_child(GTK_BOX(row), icon, 0);
  gtk_widget_show(icon);
  return box;
}

// Boxes are hidden after use and kept for the next message, never destroyed while the program
// runs: when the window frame closed a box, the accessibility bridge kept the accessible objects of
// its destroyed widgets and answered the next reader from them, with GTK criticals. One box per
// level of nesting.
std::vector<GtkWidget*> unusedBoxes;

}  // namespace

void RunExceptionBox(const std::string& text, const std::string& caption) {
  GtkWidget* box = nullptr;
  if (unusedBoxes.empty()) {
    box = NewBox();
  } else {
    box = unusedBoxes.back();
    unusedBoxes.pop_back();
  }
  g_object_set(box, "text", text.c_str(), nullptr);
  gtk_window_set_title(GTK_WINDOW(box), caption.c_str());
  gtk_window_set_transient_for(GTK_WINDOW(box), BoxOwner());
  gtk_dialog_run(GTK_DIALOG(box));
  gtk_widget_hide(box);
  // Without its window on the display it opens next time as a new box does: over its owner, and
  // sized for its message.
  gtk_widget_unrealize(box);
  unusedBoxes.push_back(box);
}

}  // namespace desktop
