// The window tests' main: every test process runs on an X display of its own (Xvfb with openbox),
// so that tests can run in parallel and use the pointer, the keyboard and the focus as a person
// would, without meeting each other's windows.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "OwnDisplay.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // A display that goes away says so (Xlib's report) rather than ending the process by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  // Listing the tests needs no display.
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  // The X display's input path (XTest), even when the tests run inside a Wayland session.
  unsetenv("WAYLAND_DISPLAY");
  windowtest::OwnDisplay display;
  if (!display.Start()) {
    std::fputs("could not start an X display of the test's own\n", stderr);
    return 1;
  }
  setenv("DISPLAY", display.Name().c_str(), 1);
  g_set_prgname("morvane");
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "could not open the test display %s\n", display.Name().c_str());
    return 1;
  }
  gdk_set_program_class("morvane");
  return RUN_ALL_TESTS();
}
