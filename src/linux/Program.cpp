#include "linux/Program.h"

#include <gtk/gtk.h>

#include <cstdio>

#include "description/Exceptions.h"
#include "linux/AccessibilityBus.h"
#include "linux/Application.h"
#include "text/Cp1252.h"
#include "linux/InputPath.h"
#include "linux/LostDisplay.h"
#include "linux/MainWindow.h"
#include "linux/SessionEnd.h"
#include "schedule/RegionalSettings.h"

extern const unsigned char MainFormDescription[];
extern const std::size_t MainFormDescriptionSize;

namespace desktop {

std::string MainFormDescriptionText() {
  return std::string(reinterpret_cast<const char*>(MainFormDescription), MainFormDescriptionSize);
}

int RunProgram() {
  // WM_CLASS "morvane", "morvane". In a Wayland session GTK's Wayland back-end draws the window,
  // since the clicks go through the desktop portal there whichever back-end draws it; elsewhere an
  // X11 display whenever there is one, since only there can XTest press the button for others.
  g_set_prgname("morvane");
  gdk_set_allowed_backends(InWaylandSession() ? "wayland,x11" : "x11,*");
  LeaveOutTheBridgeWithoutABus();
  KeepRunningWithoutTheSessionBus();
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fputs("morvane: no display to open the window on\n", stderr);
    return 1;
  }
  gdk_set_program_class("morvane");  // after the start-up, which sets its own
  ReportLostDisplay(gdk_display_get_default());
  schedule::LoadRegionalSettings();
  try {
    mainWindow = new MainWindow(MainFormDescriptionText());
  } catch (...) {
    const ExceptionInfo info = DescribeException(std::current_exception());
    std::fprintf(stderr, "morvane: %s: %s\n", info.className.c_str(), text::Cp1252ToUtf8(info.message).c_str());
    return 1;
  }
  WatchSessionEndSignals();
  gtk_widget_show(mainWindow->Window());
  RunMessageLoop();
  delete mainWindow;
  mainWindow = nullptr;
  // The last release may still wait unread in the X server's queue. A client that exits with
  // events of its own unread resets its connection, and the server then drops what it had not yet
  // read: the button would stay down for the whole display. A round trip first makes the server
  // take everything sent.
  gdk_display_sync(gdk_display_get_default());
  return ExitCode();
}

}  // namespace desktop
