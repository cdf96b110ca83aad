// The main of the tests on a Wayland display: a headless weston of the test's own, with no X11
// display anywhere, as in a Wayland session without XWayland.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  char runtime[] = "/tmp/morvane-wayland.XXXXXX";
  if (!mkdtemp(runtime)) return 1;
  chmod(runtime, 0700);
  setenv("XDG_RUNTIME_DIR", runtime, 1);
  unsetenv("DISPLAY");
  const std::string socket = "morvane-test-" + std::to_string(getpid());
  const pid_t weston = fork();
  if (weston == 0) {
    const std::string socketArg = "--socket=" + socket;
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execlp("weston", "weston", "--backend=headless-backend.so", socketArg.c_str(), "--idle-time=0",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  const std::string socketPath = std::string(runtime) + "/" + socket;
  for (int i = 0; i < 200 && access(socketPath.c_str(), F_OK) != 0; ++i) usleep(25000);
  setenv("WAYLAND_DISPLAY", socket.c_str(), 1);
  gdk_set_allowed_backends("wayland");
  int result = 1;
  if (gtk_init_check(nullptr, nullptr))
    result = RUN_ALL_TESTS();
  else
    std::fputs("could not open the headless weston display\n", stderr);
  kill(weston, SIGTERM);
  waitpid(weston, nullptr, 0);
  std::string cleanup = std::string("rm -rf ") + runtime;
  if (std::system(cleanup.c_str()) != 0) std::fputs("could not remove the runtime folder\n", stderr);
  return result;
}
