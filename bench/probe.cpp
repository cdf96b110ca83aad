// Drives a running Morvane from outside, as a user would, and measures what only another process
// can see: how long a program takes to show its window.
//
//   probe wait <seconds>                 waits for the main window and its controls
//   probe waitwindow <class> <title> <seconds>
//                                        waits for any visible top-level window
//   probe closewindow <class> <title>    posts WM_CLOSE to it
//   probe add <text> <count> [quiet]     types the text into the edit box and presses Add count times;
//                                        quiet holds off the window's redrawing meanwhile (WM_SETREDRAW)
//   probe click <caption>                posts a press of that button
//   probe start                          presses Start; prints the QueryPerformanceCounter time around it
//   probe close                          closes the main window
//   probe count                          the number of entries in the list
//   probe hold <entries>                 waits for a second of the minute at which a whole scan of
//                                        that many pulses fits before the next minute, adds that many
//                                        entries equal to the clock prefix a minute ahead, presses Start,
//                                        waits for the scan to end and presses Stop
//   probe ticks <minutes>                waits for a second in 10..40, adds one entry for each of the
//                                        coming minutes, presses Start and prints its time
//   probe launch <exe> <class> <title>   starts the program, waits until its window is visible, prints
//                                        the time that took, closes the window and waits for the end
//
// Times are QueryPerformanceCounter in milliseconds, the clock that the recorder uses too. Output
// lines are "name value ...", one figure each, for the benchmark script to read.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double NowMs() {
  static double countsPerMs = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / countsPerMs;
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "probe: %s\n", what);
  std::exit(1);
}

struct Controls {
  HWND form = nullptr;
  HWND list = nullptr;
  HWND edit = nullptr;
  std::vector<std::pair<HWND, std::wstring>> buttons;
};

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// WM_GETTEXT reaches the control's own procedure, so it works for edits of another process too.
std::wstring TextOf(HWND window) {
  wchar_t text[256] = {};
  SendMessageW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
  return text;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM lParam) {
  Controls& controls = *reinterpret_cast<Controls*>(lParam);
  const std::wstring name = ClassOf(child);
  if (name == L"TListBox") controls.list = child;
  else if (name == L"TEdit") controls.edit = child;
  else if (name == L"TButton") controls.buttons.emplace_back(child, TextOf(child));
  return TRUE;
}

Controls FindControls() {
  Controls controls;
  controls.form = FindWindowA("TMainForm", "Morvane");
  if (controls.form) EnumChildWindows(controls.form, CollectChild, reinterpret_cast<LPARAM>(&controls));
  return controls;
}

bool Complete(const Controls& controls) {
  return controls.form && controls.list && controls.edit && controls.buttons.size() == 4;
}

Controls WaitForControls(double seconds) {
  const double until = NowMs() + seconds * 1000.0;
  for (;;) {
    Controls controls = FindControls();
    if (Complete(controls) && IsWindowVisible(controls.form)) return controls;
    if (NowMs() > until) Fail("the window \"Morvane\" of class TMainForm with its controls did not appear");
    Sleep(20);
  }
}

HWND Button(const Controls& controls, const char* caption) {
  wchar_t wide[64] = {};
  MultiByteToWideChar(CP_ACP, 0, caption, -1, wide, 64);
  for (const auto& button : controls.buttons)
    if (button.second == wide) return button.first;
  Fail("no button with that caption");
}

int Count(const Controls& controls) { return static_cast<int>(SendMessageW(controls.list, LB_GETCOUNT, 0, 0)); }

// Adds through the edit box and the Add button, as a user would. The click is sent, not posted,
// so that each entry is in the list when the next click comes: Add opens no message box unless
// the list box refuses the entry. Wine's list box repaints its scroll bar on every new entry while
// it is visible, some milliseconds each, and the pressed button repaints too; for tens of thousands
// of entries `quiet` holds off the redrawing of the list and of the whole window meanwhile.
void Add(const Controls& controls, const std::string& text, int count, bool quiet = false) {
  SendMessageA(controls.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  HWND add = Button(controls, "Add");
  if (quiet) {
    SendMessageW(controls.list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(controls.form, WM_SETREDRAW, FALSE, 0);
  }
  for (int i = 0; i < count; ++i) SendMessageW(add, BM_CLICK, 0, 0);
  if (quiet) {
    SendMessageW(controls.form, WM_SETREDRAW, TRUE, 0);
    SendMessageW(controls.list, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(controls.form, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
}

// Start opens a message box only when no timer is left; then the send would wait for the box.
// Sent all the same, with a time-out, so that its return marks the moment the timer was set.
void PressStart(const Controls& controls, double& before, double& after) {
  HWND start = Button(controls, "Start");
  DWORD_PTR result = 0;
  before = NowMs();
  const LRESULT sent = SendMessageTimeoutW(start, BM_CLICK, 0, 0, SMTO_NORMAL, 5000, &result);
  after = NowMs();
  if (!sent) Fail("Start did not return within 5 s");
}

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

int CurrentSecond() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return now.wSecond;
}

void WaitForSecondIn(int first, int last) {
  for (;;) {
    const int second = CurrentSecond();
    if (second >= first && second <= last) return;
    Sleep(200);
  }
}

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

}  // namespace

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  if (argc < 2) Fail("usage: probe wait|add|click|start|count|hold|ticks|launch ...");
  const std::string command = argv[1];

  if (command == "launch" && argc == 5) return Launch(argv[2], argv[3], argv[4]);
  if (command == "waitwindow" && argc == 5) {
    const double before = NowMs(), until = before + std::atof(argv[4]) * 1000.0;
    while (!VisibleWindow(argv[2], argv[3])) {
      if (NowMs() > until) Fail("no such window");
      Sleep(20);
    }
    std::printf("found_ms %.3f\n", NowMs() - before);
    return 0;
  }
  if (command == "closewindow" && argc == 4) {
    HWND window = FindWindowA(argv[2], argv[3]);
    if (!window) Fail("no such window");
    PostMessageA(window, WM_CLOSE, 0, 0);
    return 0;
  }

  if (command == "wait" && argc == 3) {
    const double before = NowMs();
    WaitForControls(std::atof(argv[2]));
    std::printf("found_ms %.3f\n", NowMs() - before);
    return 0;
  }

  const Controls controls = WaitForControls(30);
  if (command == "add" && (argc == 4 || (argc == 5 && std::strcmp(argv[4], "quiet") == 0))) {
    const double before = NowMs();
    Add(controls, argv[2], std::atoi(argv[3]), argc == 5);
    std::printf("add_ms %.3f\nentries %d\n", NowMs() - before, Count(controls));
  } else if (command == "click" && argc == 3) {
    PostMessageW(Button(controls, argv[2]), BM_CLICK, 0, 0);
  } else if (command == "start" && argc == 2) {
    double before = 0, after = 0;
    PressStart(controls, before, after);
    std::printf("start_before %.3f\nstart_after %.3f\n", before, after);
  } else if (command == "close" && argc == 2) {
    PostMessageW(controls.form, WM_CLOSE, 0, 0);
  } else if (command == "count" && argc == 2) {
    std::printf("entries %d\n", Count(controls));
  } else if (command == "hold" && argc == 3) {
    const int entries = std::atoi(argv[2]);
    // The tick comes a minute after Start; all its pulses (about 0.1 s each) must fall in that minute.
    const int lastSecond = 55 - (entries + 9) / 10;
    if (lastSecond < 1) Fail("too many entries for one minute");
    WaitForSecondIn(1, lastSecond);
    const std::string prefix = ClockPrefixIn(60);
    Add(controls, prefix, entries);
    double before = 0, after = 0;
    PressStart(controls, before, after);
    std::printf("prefix %s\nentries %d\nstart_before %.3f\nstart_after %.3f\n", prefix.c_str(), Count(controls),
                before, after);
    Sleep(60000 + entries * 100 + 3000);
    PostMessageW(Button(controls, "Stop"), BM_CLICK, 0, 0);
  } else if (command == "ticks" && argc == 3) {
    const int minutes = std::atoi(argv[2]);
    WaitForSecondIn(10, 40);
    int second = 0;
    std::string first;
    for (int k = 1; k <= minutes; ++k) {
      const std::string prefix = ClockPrefixIn(60.0 * k, &second);
      if (k == 1) first = prefix;
      Add(controls, prefix, 1);
    }
    double before = 0, after = 0;
    PressStart(controls, before, after);
    std::printf("first_prefix %s\nstart_second %d\nentries %d\nstart_before %.3f\nstart_after %.3f\n", first.c_str(),
                second, Count(controls), before, after);
  } else {
    Fail("unknown command or wrong number of arguments");
  }
  return 0;
}
