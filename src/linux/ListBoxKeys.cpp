/*
 * Replaces the tree view's type-ahead with a handler on its key presses. A printable character
 * moves the cursor, and with it the selection, to the next match. Returning TRUE keeps a key from
 * GTK's own handling, and FALSE lets it through.
 */
#include "linux/ListBoxKeys.h"

#include <gtk/gtk.h>

namespace desktop {
namespace {

// gtk_tree_model_get hands over a copy of the text, which is freed here; a null or empty entry
// never matches.
bool BeginsWith(GtkTreeModel* model, GtkTreeIter* row, gunichar lowered) {
  gchar* text = nullptr;
  gtk_tree_model_get(model, row, 0, &text, -1);
  const bool begins = text && *text && g_unichar_tolower(g_utf8_get_char(text)) == lowered;
  g_free(text);
  return begins;
}

// The search starts after the caret (the cursor row) and ends on it.
void SelectNextBeginningWith(GtkTreeView* view, gunichar typed) {
  GtkTreeModel* model = gtk_tree_view_get_model(view);
  const int count = gtk_tree_model_iter_n_children(model, nullptr);
  if (count == 0) return;
  int caret = 0;
  GtkTreePath* cursor = nullptr;
  gtk_tree_view_get_cursor(view, &cursor, nullptr);
  if (cursor) {
    caret = gtk_tree_path_get_indices(cursor)[0];
    gtk_tree_path_free(cursor);
  }
  const gunichar lowered = g_unichar_tolower(typed);
  for (int step = 1; step <= count; ++step) {
    // With 3 entries and the caret on 2, the steps visit 0, 1, 2. Without a cursor row the caret
    // counts as 0, so entry 1 is tried first.
    const int index = (caret + step) % count;
    GtkTreeIter row;
    if (!gtk_tree_model_iter_nth_child(model, &row, nullptr, index) || !BeginsWith(model, &row, lowered)) continue;
    GtkTreePath* found = gtk_tree_path_new_from_indices(index, -1);
    gtk_tree_view_set_cursor(view, found, nullptr, FALSE);  // one selection at most: this selects it
    gtk_tree_path_free(found);
    return;
  }
}

gboolean OnListKeyPress(GtkWidget* view, GdkEventKey* event, gpointer) {
  if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK))
    return event->keyval == GDK_KEY_space || event->keyval == GDK_KEY_KP_Space;  // GTK's Ctrl+Space deselects
  const gunichar typed = gdk_keyval_to_unicode(event->keyval);
  // Keys without a printable character, such as the arrows, stay with GTK; a printable one is
  // consumed even when no entry matches.
  if (typed == 0 || !g_unichar_isprint(typed)) return FALSE;
  SelectNextBeginningWith(GTK_TREE_VIEW(view), typed);
  return TRUE;
}

}  // namespace

void GiveListBoxKeys(GtkWidget* treeView) {
  gtk_tree_view_set_enable_search(GTK_TREE_VIEW(treeView), FALSE);
  g_signal_connect(treeView, "key-press-event", G_CALLBACK(&OnListKeyPress), nullptr);
}

}  // namespace desktop
