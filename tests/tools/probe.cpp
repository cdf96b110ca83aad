// Drives and reads the program from another process, as a user would, and measures what only
// another process can see. Times are NowMs, the recorder's clock too.
//
// The main window, waited for up to 30 s unless said otherwise:
//   probe wait <seconds>          waits for the main window with all its controls; prints found_ms
//   probe dump                    the main window as it is now, one line per fact, "key=value" fields,
//                                 a text always last; "no main window" and exit code 1 without one:
//     screen dpi=<n> font0=<h> tmheight=<h>    the screen's resolution; the height of "0" and the
//                                              text height of the form's font sized for it
//     color name=<sys colour> rgb=<r>,<g>,<b>
//     form sx=.. sy=.. w=.. h=.. cw=.. ch=.. csx=.. csy=.. visible=.. enabled=.. text=<caption>
//                 outer rectangle on screen, client size and the client origin on screen
//     control class=.. x=.. y=.. w=.. h=.. sx=.. sy=.. enabled=.. visible=.. text=<text>
//                 x, y relative to the parent's client area; sx, sy on screen
//     focus class=<class or "none"> text=<its text>   the keyboard focus in the program's thread
//     list count=<n> selected=<index>
//     item index=<i> text=<entry>
//   probe fill <text> <count> [quiet]
//                                 types the text into the edit box and presses Add count times; quiet
//                                 holds off the window's redrawing meanwhile (WM_SETREDRAW)
//   probe click <caption>         posts a press of that button
//   probe start                   presses Start; prints the time around it
//   probe close                   closes the main window
//   probe count                   the number of entries in the list
//   probe hold <entries>          waits for a second of the minute at which a whole scan of that many
//                                 pulses fits before the next minute, adds that many entries equal to
//                                 the clock prefix a minute ahead, presses Start, waits for the scan
//                                 to end and presses Stop
//   probe ticks <minutes>         waits for a second in 10..40, adds one entry for each of the coming
//                                 minutes, presses Start and prints its time
//
// Instances, named by their Windows process id as `instances` prints them:
//   probe instances <count> <seconds>
//                                 waits until <count> main windows with all their controls are on
//                                 screen; prints one "pid=<id>" line for each
//   probe add <pid> <text>...     puts each text into the edit box and presses Add
//   probe press <pid> <caption>   presses the button with that caption (BM_CLICK, sent)
//   probe list <pid>              "count=<n>", then one "entry=<text>" line per entry
//   probe endsession <pid>        sends WM_QUERYENDSESSION, then WM_ENDSESSION with wParam 1, to the
//                                 instance's application window; prints "consent=<0|1>"
//   probe resources <pid>         one line: handles=<n> gdi=<n> user=<n> windows=<n> private=<bytes>,
//                                 -1 where the system gives no figure; windows counts every window of
//                                 the process, the message-only ones included
//
// Any window:
//   probe waitwindow <class> <title> <seconds>   waits for that visible top-level window
//   probe closewindow <class> <title>            posts WM_CLOSE to it
//   probe launch <exe> <class> <title>           starts the program, waits until its window is
//                                                visible, prints the time that took, closes the
//                                                window and waits for the end
//
// Output lines are "name value" or "key=value" for the scripts to read. Exit code 0 on success,
// 1 when a window is missing or a call fails, 2 for a wrong command line.

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Clock.h"
#include "CrossProcess.h"

namespace {

// --- dump ----------------------------------------------------------------------------------------

void PrintScreen() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  HFONT font = CreateFontA(MulDiv(-11, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                           "Tahoma");
  HGDIOBJ old = SelectObject(screen, font);
  SIZE zero = {};
  GetTextExtentPoint32A(screen, "0", 1, &zero);
  TEXTMETRICA metrics = {};
  GetTextMetricsA(screen, &metrics);
  SelectObject(screen, old);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  std::printf("screen dpi=%d font0=%ld tmheight=%ld\n", dpi, zero.cy, metrics.tmHeight);

  const struct {
    const char* name;
    int index;
  } colors[] = {{"btnface", COLOR_BTNFACE},     {"btnhighlight", COLOR_BTNHIGHLIGHT},
                {"btnshadow", COLOR_BTNSHADOW}, {"window", COLOR_WINDOW},
                {"windowtext", COLOR_WINDOWTEXT}, {"btntext", COLOR_BTNTEXT},
                {"graytext", COLOR_GRAYTEXT}};
  for (const auto& color : colors) {
    const COLORREF rgb = GetSysColor(color.index);
    std::printf("color name=%s rgb=%d,%d,%d\n", color.name, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
  }
}

void PrintForm(HWND form) {
  RECT outer, client;
  GetWindowRect(form, &outer);
  GetClientRect(form, &client);
  POINT origin = {0, 0};
  ClientToScreen(form, &origin);
  std::printf("form sx=%ld sy=%ld w=%ld h=%ld cw=%ld ch=%ld csx=%ld csy=%ld visible=%d enabled=%d text=%s\n",
              outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top, client.right, client.bottom,
              origin.x, origin.y, IsWindowVisible(form) ? 1 : 0, IsWindowEnabled(form) ? 1 : 0,
              TextOf(form).c_str());
}

void PrintControl(HWND control) {
  RECT onScreen;
  GetWindowRect(control, &onScreen);
  POINT topLeft = {onScreen.left, onScreen.top};
  ScreenToClient(GetParent(control), &topLeft);
  std::printf("control class=%s x=%ld y=%ld w=%ld h=%ld sx=%ld sy=%ld enabled=%d visible=%d text=%s\n",
              ClassOf(control).c_str(), topLeft.x, topLeft.y, onScreen.right - onScreen.left,
              onScreen.bottom - onScreen.top, onScreen.left, onScreen.top, IsWindowEnabled(control) ? 1 : 0,
              IsWindowVisible(control) ? 1 : 0, TextOf(control).c_str());
}

void PrintFocus(HWND form) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(form, nullptr);
  if (!GetGUIThreadInfo(thread, &info) || !info.hwndFocus) {
    std::printf("focus class=none text=\n");
    return;
  }
  std::printf("focus class=%s text=%s\n", ClassOf(info.hwndFocus).c_str(), TextOf(info.hwndFocus).c_str());
}

int Dump() {
  HWND form = FindWindowA("TMainForm", "Morvane");  // as it is: complete or not, visible or not
  if (!form) Fail("no main window");
  PrintScreen();
  PrintForm(form);
  for (HWND child : Children(form)) PrintControl(child);
  PrintFocus(form);
  if (HWND list = Child(form, "TListBox")) {
    std::printf("list count=%d selected=%ld\n", EntryCount(list), static_cast<long>(SendMessageW(list, LB_GETCURSEL, 0, 0)));
    int index = 0;
    for (const std::string& entry : Entries(list)) std::printf("item index=%d text=%s\n", index++, entry.c_str());
  }
  return 0;
}

// --- adding and pressing -------------------------------------------------------------------------

// Adds through the edit box and the Add button, as a user would. The click is sent, not posted,
// so that each entry is in the list when the next click comes: Add opens no message box unless
// the list box refuses the entry. Wine's list box repaints its scroll bar on every new entry while
// it is visible, some milliseconds each, and the pressed button repaints too; for tens of thousands
// of entries `quiet` holds off the redrawing of the list and of the whole window meanwhile.
void Add(HWND form, const char* text, int count, bool quiet = false) {
  HWND edit = Child(form, "TEdit"), list = Child(form, "TListBox"), add = Button(form, "Add");
  SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  if (quiet) {
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(form, WM_SETREDRAW, FALSE, 0);
  }
  for (int i = 0; i < count; ++i) SendMessageW(add, BM_CLICK, 0, 0);
  if (quiet) {
    SendMessageW(form, WM_SETREDRAW, TRUE, 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(form, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
}

int Count(HWND form) { return EntryCount(Child(form, "TListBox")); }

// Start opens a message box only when no timer is left; then the send would wait for the box.
// Sent all the same, with a time-out, so that its return marks the moment the timer was set.
void PressStart(HWND form, double& before, double& after) {
  HWND start = Button(form, "Start");
  DWORD_PTR result = 0;
  before = NowMs();
  const LRESULT sent = SendMessageTimeoutW(start, BM_CLICK, 0, 0, SMTO_NORMAL, 5000, &result);
  after = NowMs();
  if (!sent) Fail("Start did not return within 5 s");
}

// --- the clock -----------------------------------------------------------------------------------

// The clock prefix, the first five bytes of the local time in the user's long time form, at a
// moment `offsetSeconds` from now.
std::string ClockPrefixIn(double offsetSeconds, int* secondNow = nullptr) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  if (secondNow) *secondNow = now.wSecond;
  FILETIME file;
  SystemTimeToFileTime(&now, &file);
  ULARGE_INTEGER value;
  value.LowPart = file.dwLowDateTime;
  value.HighPart = file.dwHighDateTime;
  value.QuadPart += static_cast<ULONGLONG>(offsetSeconds * 1e7);
  file.dwLowDateTime = value.LowPart;
  file.dwHighDateTime = value.HighPart;
  SYSTEMTIME then;
  FileTimeToSystemTime(&file, &then);
  char text[128] = {};
  GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &then, nullptr, text, sizeof text);
  return std::string(text).substr(0, 5);
}

void WaitForSecondIn(int first, int last) {
  for (;;) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    if (now.wSecond >= first && now.wSecond <= last) return;
    Sleep(200);
  }
}

int Hold(HWND form, int entries) {
  // The tick comes a minute after Start; all its pulses (about 0.1 s each) must fall in that minute.
  const int lastSecond = 55 - (entries + 9) / 10;
  if (lastSecond < 1) Fail("too many entries for one minute");
  WaitForSecondIn(1, lastSecond);
  const std::string prefix = ClockPrefixIn(60);
  Add(form, prefix.c_str(), entries);
  double before = 0, after = 0;
  PressStart(form, before, after);
  std::printf("prefix %s\nentries %d\nstart_before %.3f\nstart_after %.3f\n", prefix.c_str(), Count(form), before,
              after);
  Sleep(60000 + entries * 100 + 3000);
  PostMessageW(Button(form, "Stop"), BM_CLICK, 0, 0);
  return 0;
}

int Ticks(HWND form, int minutes) {
  WaitForSecondIn(10, 40);
  int second = 0;
  std::string first;
  for (int k = 1; k <= minutes; ++k) {
    const std::string prefix = ClockPrefixIn(60.0 * k, &second);
    if (k == 1) first = prefix;
    Add(form, prefix.c_str(), 1);
  }
  double before = 0, after = 0;
  PressStart(form, before, after);
  std::printf("first_prefix %s\nstart_second %d\nentries %d\nstart_before %.3f\nstart_after %.3f\n", first.c_str(),
              second, Count(form), before, after);
  return 0;
}

// --- instances -----------------------------------------------------------------------------------

int Instances(int count, int seconds) {
  const double until = NowMs() + seconds * 1000.0;
  for (;;) {
    const std::vector<HWND> forms = MainWindows();
    if (static_cast<int>(forms.size()) >= count) {
      for (HWND form : forms) std::printf("pid=%lu\n", static_cast<unsigned long>(ProcessOf(form)));
      return 0;
    }
    if (NowMs() > until) {
      std::printf("only %zu main windows after %d s\n", forms.size(), seconds);
      return 1;
    }
    Sleep(50);
  }
}

int EndSession(DWORD pid) {
  HWND application = nullptr;
  for (HWND window : TopLevelOfClass("TApplication"))
    if (ProcessOf(window) == pid) application = window;
  if (!application) Fail("no application window");
  DWORD_PTR consent = 0;
  if (!SendMessageTimeoutA(application, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 10000, &consent))
    Fail("WM_QUERYENDSESSION got no answer");
  std::printf("consent=%d\n", consent ? 1 : 0);
  DWORD_PTR ignored = 0;
  // The answer may never come: the instance can be gone before it returns.
  SendMessageTimeoutA(application, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 10000, &ignored);
  return 0;
}

// Every window of the process: its top-level windows, its message-only windows and all their
// children.
long WindowsOf(DWORD pid) {
  struct WindowCount {
    DWORD pid;
    long windows;
    void Tree(HWND window) {
      if (ProcessOf(window) == pid) windows += 1 + static_cast<long>(Children(window).size());
    }
  } count = {pid, 0};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        reinterpret_cast<WindowCount*>(data)->Tree(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  for (HWND window = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
       window = FindWindowExA(HWND_MESSAGE, window, nullptr, nullptr))
    count.Tree(window);
  return count.windows;
}

int Resources(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (!process) Fail("cannot open process " + std::to_string(pid) + " (error " + std::to_string(GetLastError()) + ")");
  // A process with windows has handles, GDI and USER objects and private memory: 0 means that the
  // system gives no figure for another process.
  DWORD handles = 0;
  if (!GetProcessHandleCount(process, &handles)) handles = 0;
  const DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS);
  const DWORD user = GetGuiResources(process, GR_USEROBJECTS);
  PROCESS_MEMORY_COUNTERS_EX memory = {};
  memory.cb = sizeof memory;
  if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory))
    memory.PrivateUsage = 0;
  CloseHandle(process);
  auto figure = [](unsigned long long value) { return value ? static_cast<long long>(value) : -1LL; };
  std::printf("handles=%lld gdi=%lld user=%lld windows=%ld private=%lld\n", figure(handles), figure(gdi), figure(user),
              WindowsOf(pid), figure(memory.PrivateUsage));
  return 0;
}

// An instance's command: add, press or list.
int OfInstance(const std::string& command, DWORD pid, int argc, char** argv) {
  HWND form = MainWindowOf(pid);
  if (!pid || !form) Fail("no main window of process " + std::to_string(pid));
  if (command == "add") {
    for (int i = 0; i < argc; ++i) Add(form, argv[i], 1);
  } else if (command == "press" && argc == 1) {
    SendMessageA(Button(form, argv[0]), BM_CLICK, 0, 0);
  } else if (command == "list" && argc == 0) {
    HWND list = Child(form, "TListBox");
    std::printf("count=%d\n", EntryCount(list));
    for (const std::string& entry : Entries(list)) std::printf("entry=%s\n", entry.c_str());
  } else {
    return 2;
  }
  return 0;
}

// --- any window ----------------------------------------------------------------------------------

HWND VisibleWindow(const char* className, const char* title) {
  HWND window = FindWindowA(className, title);
  return window && IsWindowVisible(window) ? window : nullptr;
}

int Launch(const char* exe, const char* className, const char* title) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  std::string commandLine = std::string("\"") + exe + "\"";
  const double started = NowMs();
  if (!CreateProcessA(exe, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    Fail("CreateProcess failed");
  HWND window = nullptr;
  while (!(window = VisibleWindow(className, title))) {
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) Fail("the program ended before its window showed");
    if (NowMs() - started > 60000) Fail("no window within 60 s");
    Sleep(1);
  }
  const double shown = NowMs();
  std::printf("shown_ms %.3f\n", shown - started);
  PostMessageA(window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) Fail("the program did not end after WM_CLOSE");
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  std::printf("exit %lu\n", static_cast<unsigned long>(code));
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}

int Run(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  const int n = argc - 2;  // the command's own arguments
  char** args = argv + 2;

  if (command == "dump" && n == 0) return Dump();
  if (command == "wait" && n == 1) {
    const double before = NowMs();
    WaitForMainWindow(std::atof(args[0]));
    std::printf("found_ms %.3f\n", NowMs() - before);
    return 0;
  }
  if (command == "instances" && n == 2) return Instances(std::atoi(args[0]), std::atoi(args[1]));
  if ((command == "add" || command == "press" || command == "list") && n >= 1)
    return OfInstance(command, static_cast<DWORD>(std::strtoul(args[0], nullptr, 10)), n - 1, args + 1);
  if (command == "endsession" && n == 1) return EndSession(static_cast<DWORD>(std::strtoul(args[0], nullptr, 10)));
  if (command == "resources" && n == 1) return Resources(static_cast<DWORD>(std::strtoul(args[0], nullptr, 10)));

  if (command == "launch" && n == 3) return Launch(args[0], args[1], args[2]);
  if (command == "waitwindow" && n == 3) {
    const double before = NowMs(), until = before + std::atof(args[2]) * 1000.0;
    while (!VisibleWindow(args[0], args[1])) {
      if (NowMs() > until) Fail("no such window");
      Sleep(20);
    }
    std::printf("found_ms %.3f\n", NowMs() - before);
    return 0;
  }
  if (command == "closewindow" && n == 2) {
    HWND window = FindWindowA(args[0], args[1]);
    if (!window) Fail("no such window");
    PostMessageA(window, WM_CLOSE, 0, 0);
    return 0;
  }

  const bool quiet = n == 3 && std::strcmp(args[2], "quiet") == 0;
  const bool known = (command == "fill" && (n == 2 || quiet)) || (command == "click" && n == 1) ||
                     ((command == "start" || command == "close" || command == "count") && n == 0) ||
                     ((command == "hold" || command == "ticks") && n == 1);
  if (!known) return 2;
  HWND form = WaitForMainWindow(30);
  if (command == "fill") {
    const double before = NowMs();
    Add(form, args[0], std::atoi(args[1]), quiet);
    std::printf("add_ms %.3f\nentries %d\n", NowMs() - before, Count(form));
  } else if (command == "click") {
    PostMessageW(Button(form, args[0]), BM_CLICK, 0, 0);
  } else if (command == "start") {
    double before = 0, after = 0;
    PressStart(form, before, after);
    std::printf("start_before %.3f\nstart_after %.3f\n", before, after);
  } else if (command == "close") {
    PostMessageW(form, WM_CLOSE, 0, 0);
  } else if (command == "count") {
    std::printf("entries %d\n", Count(form));
  } else if (command == "hold") {
    return Hold(form, std::atoi(args[0]));
  } else {
    return Ticks(form, std::atoi(args[0]));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // It reads the screen's resolution and the program's places and sizes as the program has them:
  // a process that does not declare itself DPI-aware gets 96 dpi and scaled coordinates.
  SetProcessDPIAware();
  setvbuf(stdout, nullptr, _IONBF, 0);  // the scripts read the output while a long command runs
  const int result = Run(argc, argv);
  if (result == 2)
    std::fprintf(stderr,
                 "usage: probe wait <seconds> | dump | fill <text> <count> [quiet] | click <caption> | start | close"
                 " | count | hold <entries> | ticks <minutes> | instances <count> <seconds> | add <pid> <text>..."
                 " | press <pid> <caption> | list <pid> | endsession <pid> | resources <pid>"
                 " | waitwindow <class> <title> <seconds> | closewindow <class> <title> | launch <exe> <class> <title>\n");
  return result;
}
