#pragma once
// The keys of the time list as a list box has them: a typed character selects the next entry that
// begins with it, ignoring case, wrapping around; no search field; Ctrl+Space does nothing.

typedef struct _GtkWidget GtkWidget;  // NOLINT(bugprone-reserved-identifier): GTK's own name; no GTK include here

namespace desktop {

void GiveListBoxKeys(GtkWidget* treeView);

}  // namespace desktop
