// A plain X window that writes one line for every pointer button event it receives:
//
//   <event> <button> <x> <y> <root x> <root y> <server ms> <receive ms> <Unix ms>
//
// e.g. "ButtonPress 1 100 60 140 100 81234567 5123.456 1766196000123". The server time is the time
// stamp that the X server put on the event (ms, as a 32-bit counter); the receive time is
// CLOCK_MONOTONIC when the event is read here; the Unix time lets scripts compare with `date`. Each
// line is flushed at once, so a script can read the file while the recorder runs. When the window
// is mapped the line "ready <window id>" is written.
//
//   xrecorder <log file> [<left> <top> <width> <height>]
//
// The window is titled "Recorder" (WM_CLASS "xrecorder"), at 40, 40, 240 x 160 by default.
//
//   xrecorder --raw <log file>
//
// No window: every button event of the whole display, whichever window receives it (the raw events
// of the X input extension, which come before any delivery):
//   <RawButtonPress|RawButtonRelease> <button> -1 -1 <pointer root x> <pointer root y> <server ms> ...
// with the pointer's position as it is when the event is read. "ready" once the selection is made.
//
//   xrecorder --close <window id>
//
// Asks the window to close as a window manager's close box does (WM_DELETE_WINDOW), and ends.
//
//   xrecorder --launch <title> <program> [<argument>...]
//
// Starts the program and writes "shown_ms <ms>": from just before the fork to the moment a
// top-level window of that process titled <title> is viewable (mapped with its frame), by
// CLOCK_MONOTONIC; then ends the program (SIGTERM) and waits for it.

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

double MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

long long UnixMs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void WriteLine(std::FILE* log, const char* event, unsigned button, int x, int y, int rootX, int rootY,
               unsigned long serverMs, double receivedMs) {
  std::fprintf(log, "%s %u %d %d %d %d %lu %.3f %lld\n", event, button, x, y, rootX, rootY, serverMs, receivedMs,
               UnixMs());
  std::fflush(log);
}

int RecordRaw(Display* display, std::FILE* log) {
  int opcode = 0, firstEvent = 0, firstError = 0;
  int major = 2, minor = 2;
  if (!XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError) ||
      XIQueryVersion(display, &major, &minor) != Success) {
    std::fprintf(stderr, "xrecorder: the X server has no XInput 2.2\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_RawButtonPress);
  XISetMask(bits, XI_RawButtonRelease);
  XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
  XISelectEvents(display, root, &mask, 1);
  XSync(display, False);
  std::fprintf(log, "ready 0x%lx\n", static_cast<unsigned long>(root));
  std::fflush(log);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    const double received = MonotonicMs();
    XGenericEventCookie* cookie = &event.xcookie;
    if (cookie->type != GenericEvent || cookie->extension != opcode || !XGetEventData(display, cookie)) continue;
    if (cookie->evtype == XI_RawButtonPress || cookie->evtype == XI_RawButtonRelease) {
      const XIRawEvent* raw = static_cast<const XIRawEvent*>(cookie->data);
      Window rootReturn, child;
      int rootX = 0, rootY = 0, x = 0, y = 0;
      unsigned buttons = 0;
      XQueryPointer(display, root, &rootReturn, &child, &rootX, &rootY, &x, &y, &buttons);
      WriteLine(log, cookie->evtype == XI_RawButtonPress ? "RawButtonPress" : "RawButtonRelease",
                static_cast<unsigned>(raw->detail), -1, -1, rootX, rootY, raw->time, received);
    }
    XFreeEventData(display, cookie);
  }
}

int Close(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  return 0;
}

// Whether the window, or a window below it (the client inside a window manager's frame), belongs
// to the process and has the title.
bool IsProgramWindow(Display* display, Window window, pid_t pid, const char* title, int depth = 0) {
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  bool found = false;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data && count == 1) {
    char* name = nullptr;
    found = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid && XFetchName(display, window, &name) &&
            name && std::strcmp(name, title) == 0;
    if (name) XFree(name);
  }
  if (data) XFree(data);
  if (found || depth >= 2) return found;
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &n)) {
    for (unsigned i = 0; i < n && !found; ++i) found = IsProgramWindow(display, children[i], pid, title, depth + 1);
    if (children) XFree(children);
  }
  return found;
}

int Launch(Display* display, const char* title, char** program) {
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  const double start = MonotonicMs();
  const pid_t pid = fork();
  if (pid == 0) {
    execv(program[0], program);
    _exit(127);
  }
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != MapNotify) continue;
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, event.xmap.window, &attributes) && attributes.map_state == IsViewable &&
        IsProgramWindow(display, event.xmap.window, pid, title)) {
      std::printf("shown_ms %.3f\n", MonotonicMs() - start);
      break;
    }
  }
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--launch") {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    return Launch(display, argv[2], argv + 3);
  }
  if (argc == 3 && std::string(argv[1]) == "--close") {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    return Close(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
  }
  if (argc == 3 && std::string(argv[1]) == "--raw") {
    std::FILE* log = std::fopen(argv[2], "w");
    Display* display = XOpenDisplay(nullptr);
    if (!log || !display) return 1;
    return RecordRaw(display, log);
  }
  if (argc != 2 && argc != 6) {
    std::fprintf(stderr, "usage: xrecorder <log file> [<left> <top> <width> <height>]\n");
    return 2;
  }
  std::FILE* log = std::fopen(argv[1], "w");
  if (!log) {
    std::perror(argv[1]);
    return 1;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "xrecorder: no X display\n");
    return 1;
  }
  int left = 40, top = 40;
  unsigned width = 240, height = 160;
  if (argc == 6) {
    left = std::atoi(argv[2]);
    top = std::atoi(argv[3]);
    width = static_cast<unsigned>(std::atoi(argv[4]));
    height = static_cast<unsigned>(std::atoi(argv[5]));
  }
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), left, top, width, height, 0,
                                            BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, "Recorder");
  XClassHint classHint{const_cast<char*>("xrecorder"), const_cast<char*>("xrecorder")};
  XSetClassHint(display, window, &classHint);
  // Placed where asked: the window manager is told the position came from the user.
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  hints.x = left;
  hints.y = top;
  hints.width = static_cast<int>(width);
  hints.height = static_cast<int>(height);
  XSetWMNormalHints(display, window, &hints);
  Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  XSetWMProtocols(display, window, &deleteWindow, 1);
  XSelectInput(display, window, ButtonPressMask | ButtonReleaseMask | ExposureMask | StructureNotifyMask);
  XMapWindow(display, window);

  bool ready = false;
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    const double received = MonotonicMs();
    if (event.type == ButtonPress || event.type == ButtonRelease) {
      const XButtonEvent& b = event.xbutton;
      WriteLine(log, event.type == ButtonPress ? "ButtonPress" : "ButtonRelease", b.button, b.x, b.y, b.x_root,
                b.y_root, b.time, received);
    } else if (event.type == Expose && !ready) {
      ready = true;
      std::fprintf(log, "ready 0x%lx\n", static_cast<unsigned long>(window));
      std::fflush(log);
    } else if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow) {
      break;
    }
  }
  XCloseDisplay(display);
  std::fclose(log);
  return 0;
}
