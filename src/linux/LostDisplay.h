#pragma once
// The display going away under the running program (the X server or the compositor ended or
// closed the connection): GDK ends the program with exit code 1, saying nothing (X11) or only its
// own line (Wayland). The program says in one line on stderr that it lost the display, naming it,
// and ends with exit code 1 as GDK does.

typedef struct _GdkDisplay GdkDisplay;  // NOLINT(bugprone-reserved-identifier): GTK's own name; no GTK include here

namespace desktop {

void ReportLostDisplay(GdkDisplay* display);

}  // namespace desktop
