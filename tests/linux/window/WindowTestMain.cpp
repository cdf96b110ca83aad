// The window tests' main: every test process runs on an X display of its own (Xvfb with openbox),
// so that tests can run in parallel and use the pointer, the keyboard and the focus as a person
// would, without meeting each other's windows.
// GoogleTest before X11, whose macros (None, Bool) would clash with its names.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <gdk/gdkx.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

pid_t Spawn(const char* const argv[], int keepFd) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 1);
    dup2(null, 2);
    for (int fd = 3; fd < 256; ++fd)
      if (fd != keepFd) close(fd);
    execvp(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  return pid;
}

struct OwnDisplay {
  pid_t xvfb = 0, openbox = 0;

  // The display number is drawn from a wide range rather than left to Xvfb's search from :0: on
  // this machine the /tmp/.X* files of running servers get removed, and a server that finds its
  // number's files gone starts anyway while clients still reach the older one.
  bool Start(int attempt) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    const std::string fd = std::to_string(pipeFds[1]);
    const std::string number = ":" + std::to_string(1000 + (static_cast<long long>(getpid()) * 7919 + attempt * 104729LL) % 30000);
    const char* const xvfbArgs[] = {"Xvfb", number.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                                   "-nolisten", "tcp", "-noreset", nullptr};  // no reset when the first client leaves
    xvfb = Spawn(xvfbArgs, pipeFds[1]);
    close(pipeFds[1]);
    char written[32] = {};
    const ssize_t got = read(pipeFds[0], written, sizeof written - 1);
    close(pipeFds[0]);
    if (got <= 0) return false;
    const std::string n(written, static_cast<std::size_t>(got - (written[got - 1] == '\n')));
    const std::string display = ":" + n;
    setenv("DISPLAY", display.c_str(), 1);
    const char* const openboxArgs[] = {"openbox", nullptr};
    openbox = Spawn(openboxArgs, -1);
    return true;
  }

  void Stop() {
    for (pid_t pid : {openbox, xvfb})
      if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
      }
    openbox = xvfb = 0;
  }
};

// Marks the display as this process's, atomically under a server grab. False when another test
// process has marked it already: two servers can end up answering one display number when
// something removes the /tmp/.X* files of servers that still run.
bool ClaimDisplay() {
  Display* x = XOpenDisplay(nullptr);
  if (!x) return false;
  const Atom mark = XInternAtom(x, "MORVANE_TEST_DISPLAY_OWNER", False);
  XGrabServer(x);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(x, DefaultRootWindow(x), mark, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data);
  const bool free = count == 0;
  if (data) XFree(data);
  if (free) {
    const long pid = getpid();
    XChangeProperty(x, DefaultRootWindow(x), mark, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
  }
  XUngrabServer(x);
  XSync(x, False);
  XCloseDisplay(x);
  return free;
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // A display that goes away says so (Xlib's report) rather than ending the process by SIGPIPE.
  signal(SIGPIPE, SIG_IGN);
  // Listing the tests needs no display.
  if (testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  // The X display's input path (XTest), even when the tests run inside a Wayland session.
  unsetenv("WAYLAND_DISPLAY");
  // Xvfb servers starting at the same moment can meet on one display number, and the loser's
  // socket goes; a display that does not answer is replaced by a new one.
  OwnDisplay display;
  bool answered = false;
  for (int attempt = 0; attempt < 10 && !answered; ++attempt) {
    if (!display.Start(attempt)) {
      std::fprintf(stderr, "Xvfb did not start (attempt %d); starting another\n", attempt + 1);
      display.Stop();
      continue;
    }
    // Waited for by the clock, not by turns: a loaded machine makes each turn longer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!answered && std::chrono::steady_clock::now() < deadline) {
      if (Display* probe = XOpenDisplay(nullptr)) {
        XCloseDisplay(probe);
        answered = ClaimDisplay();
        if (!answered) {
          std::fprintf(stderr, "display %s is another test's; starting another\n", getenv("DISPLAY"));
          break;
        }
      } else {
        usleep(25000);
      }
    }
    if (!answered) {
      std::fprintf(stderr, "display %s did not answer (attempt %d)\n", getenv("DISPLAY"), attempt + 1);
      display.Stop();
    }
  }
  if (!answered) {
    std::fputs("could not start an Xvfb display that answers\n", stderr);
    return 1;
  }
  g_set_prgname("morvane");
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fputs("could not open the test display\n", stderr);
    display.Stop();
    return 1;
  }
  gdk_set_program_class("morvane");
  // The window manager gives windows the focus; wait until it has taken the screen.
  Display* x = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
  for (int i = 0; i < 200; ++i) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &data);
    if (data) XFree(data);
    if (count > 0) break;
    usleep(25000);
  }
  const int result = RUN_ALL_TESTS();
  display.Stop();
  return result;
}
