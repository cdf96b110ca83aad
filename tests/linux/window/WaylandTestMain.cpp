// The main of the tests on a Wayland display: a headless weston of the test's own, with no X11
// display anywhere, and a private session bus that starts no service of its own, so that the only
// desktop portal on it is the one the test puts there.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "WindowTestSupport.h"
#include "linux/SessionEnd.h"

namespace windowtest {

// The headless weston maps a window once GTK has shown it; nothing else takes input here.
void WaitUntilShown(GtkWidget* window) {
  ASSERT_TRUE(PumpUntil([window] { return gtk_widget_get_mapped(window); }, 15000)) << "weston did not map the window";
}

void NoLongerShown() {}

}  // namespace windowtest

namespace {

pid_t SpawnQuiet(const char* const argv[], int keepFd) {
  const pid_t pid = fork();
  if (pid == 0) {
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    for (int fd = 3; fd < 256; ++fd)
      if (fd != keepFd) close(fd);
    execvp(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  return pid;
}

// The bus prints its address on the descriptor given to it once it listens.
pid_t StartSessionBus(const std::string& folder) {
  const std::string config = folder + "/session-bus.conf";
  std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig><type>session</type><listen>unix:path="
                        << folder
                        << "/bus</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                           "<allow own=\"*\"/></policy></busconfig>\n";
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  const std::string configArg = "--config-file=" + config;
  const std::string printArg = "--print-address=" + std::to_string(pipeFds[1]);
  const char* const args[] = {"dbus-daemon", configArg.c_str(), "--nofork", "--nopidfile", printArg.c_str(), nullptr};
  const pid_t bus = SpawnQuiet(args, pipeFds[1]);
  close(pipeFds[1]);
  std::string address;
  char c = 0;
  while (read(pipeFds[0], &c, 1) == 1 && c != '\n') address += c;
  close(pipeFds[0]);
  if (address.empty()) return -1;
  setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  return bus;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  char runtime[] = "/tmp/morvane-wayland.XXXXXX";
  if (!mkdtemp(runtime)) return 1;
  chmod(runtime, 0700);
  setenv("XDG_RUNTIME_DIR", runtime, 1);
  unsetenv("DISPLAY");
  const pid_t bus = StartSessionBus(runtime);
  if (bus <= 0) std::fputs("could not start a private session bus\n", stderr);
  // For the tests in which the bus ends.
  setenv("MORVANE_TEST_BUS_PID", std::to_string(bus).c_str(), 1);
  const std::string socket = "morvane-test-" + std::to_string(getpid());
  const std::string socketArg = "--socket=" + socket;
  const char* const westonArgs[] = {"weston", "--backend=headless-backend.so", socketArg.c_str(), "--idle-time=0",
                                    nullptr};
  const pid_t weston = SpawnQuiet(westonArgs, -1);
  // Generous: weston starts slowly on a loaded machine.
  const std::string socketPath = std::string(runtime) + "/" + socket;
  for (int i = 0; i < 1200 && access(socketPath.c_str(), F_OK) != 0; ++i) usleep(25000);
  setenv("WAYLAND_DISPLAY", socket.c_str(), 1);
  gdk_set_allowed_backends("wayland");
  // As the program does before GTK starts: the tests in which the bus ends go on past its end.
  desktop::KeepRunningWithoutTheSessionBus();
  int result = 1;
  if (bus > 0 && gtk_init_check(nullptr, nullptr))
    result = RUN_ALL_TESTS();
  else
    std::fputs("could not open the headless weston display\n", stderr);
  Stop(weston);
  Stop(bus);
  std::string cleanup = std::string("rm -rf ") + runtime;
  if (std::system(cleanup.c_str()) != 0) std::fputs("could not remove the runtime folder\n", stderr);
  return result;
}
