// Drives and measures running instances of the program from another process. Instances are named
// by their Windows process id, as `wait` prints them.
//
//   reliability_probe wait <count> <seconds>
//       waits until <count> main windows with all their controls are on screen; prints one
//       "pid=<id>" line for each; exit code 1 on timeout
//   reliability_probe add <pid> <text>...
//       puts each text into the edit box and presses "Add"
//   reliability_probe press <pid> <caption>
//       presses the button with that caption (BM_CLICK)
//   reliability_probe list <pid>
//       "count=<n>", then one "entry=<text>" line per entry
//   reliability_probe endsession <pid>
//       sends WM_QUERYENDSESSION, then WM_ENDSESSION with wParam 1, to the instance's application
//       window; prints "consent=<0|1>"
//   reliability_probe resources <pid>
//       one line: handles=<n> gdi=<n> user=<n> windows=<n> private=<bytes>, -1 where the system
//       gives no figure; windows counts every window of the process, the message-only ones included
//
// Exit code 0 on success, 1 when the instance or its controls are missing or a call fails.

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Another process's window texts come through WM_GETTEXT; GetWindowTextA answers "" for its edits.
std::string TextOf(HWND window) {
  char text[256] = {};
  SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

DWORD ProcessOf(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  return pid;
}

std::vector<HWND> TopLevelOfClass(const char* className) {
  struct Search {
    const char* name;
    std::vector<HWND> found;
  } search = {className, {}};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (ClassOf(window) == s->name) s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM list) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  return children;
}

HWND Child(HWND form, const char* className, const char* text = nullptr) {
  for (HWND child : Children(form))
    if (ClassOf(child) == className && (!text || TextOf(child) == text)) return child;
  return nullptr;
}

// The main window of an instance, once it is on screen with its controls.
HWND MainWindowOf(DWORD pid) {
  for (HWND form : TopLevelOfClass("TMainForm")) {
    if (pid && ProcessOf(form) != pid) continue;
    if (!IsWindowVisible(form) || !Child(form, "TListBox") || !Child(form, "TEdit")) continue;
    int buttons = 0;
    for (HWND child : Children(form)) buttons += ClassOf(child) == "TButton";
    if (buttons == 4) return form;
  }
  return nullptr;
}

HWND ApplicationWindowOf(DWORD pid) {
  for (HWND window : TopLevelOfClass("TApplication"))
    if (ProcessOf(window) == pid) return window;
  return nullptr;
}

int Wait(int count, int seconds) {
  const DWORD start = GetTickCount();
  for (;;) {
    std::vector<DWORD> pids;
    for (HWND form : TopLevelOfClass("TMainForm"))
      if (MainWindowOf(ProcessOf(form)) == form) pids.push_back(ProcessOf(form));
    if (static_cast<int>(pids.size()) >= count) {
      for (DWORD pid : pids) std::printf("pid=%lu\n", static_cast<unsigned long>(pid));
      return 0;
    }
    if (GetTickCount() - start > static_cast<DWORD>(seconds) * 1000u) {
      std::printf("only %zu main windows after %d s\n", pids.size(), seconds);
      return 1;
    }
    Sleep(50);
  }
}

int Press(HWND form, const char* caption) {
  HWND button = Child(form, "TButton", caption);
  if (!button) {
    std::printf("no button %s\n", caption);
    return 1;
  }
  SendMessageA(button, BM_CLICK, 0, 0);
  return 0;
}

int Add(HWND form, int count, char** texts) {
  HWND edit = Child(form, "TEdit");
  for (int i = 0; i < count; ++i) {
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(texts[i]));
    if (Press(form, "Add") != 0) return 1;
  }
  return 0;
}

// LB_GETTEXT through the A function fills another process's buffer with UTF-16: ask in UTF-16 and
// convert to the ANSI code page.
int List(HWND form) {
  HWND list = Child(form, "TListBox");
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  std::printf("count=%ld\n", static_cast<long>(count));
  for (LRESULT index = 0; index < count; ++index) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    std::wstring wide(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, L'\0');
    const LRESULT copied =
        length > 0 ? SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&wide[0])) : 0;
    std::string text(wide.size() * 2 + 1, '\0');
    const int bytes = copied > 0 ? WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(copied), &text[0],
                                                       static_cast<int>(text.size()), nullptr, nullptr)
                                 : 0;
    text.resize(static_cast<std::size_t>(bytes));
    std::printf("entry=%s\n", text.c_str());
  }
  return 0;
}

int EndSession(DWORD pid) {
  HWND application = ApplicationWindowOf(pid);
  if (!application) {
    std::printf("no application window\n");
    return 1;
  }
  DWORD_PTR consent = 0;
  if (!SendMessageTimeoutA(application, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 10000, &consent)) {
    std::printf("WM_QUERYENDSESSION got no answer\n");
    return 1;
  }
  std::printf("consent=%d\n", consent ? 1 : 0);
  std::fflush(stdout);
  DWORD_PTR ignored = 0;
  // The answer may never come: the instance can be gone before it returns.
  SendMessageTimeoutA(application, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 10000, &ignored);
  return 0;
}

// Every window of the process: its top-level windows, its message-only windows and all their
// children.
struct WindowCount {
  DWORD pid;
  long windows;
};

void CountTree(HWND window, WindowCount& count) {
  if (ProcessOf(window) == count.pid) count.windows += 1 + static_cast<long>(Children(window).size());
}

long WindowsOf(DWORD pid) {
  WindowCount count = {pid, 0};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        CountTree(window, *reinterpret_cast<WindowCount*>(data));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  for (HWND window = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
       window = FindWindowExA(HWND_MESSAGE, window, nullptr, nullptr))
    CountTree(window, count);
  return count.windows;
}

int Resources(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (!process) {
    std::printf("cannot open process %lu (error %lu)\n", static_cast<unsigned long>(pid), GetLastError());
    return 1;
  }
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

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  int result = 2;
  if (command == "wait" && argc == 4) {
    result = Wait(std::atoi(argv[2]), std::atoi(argv[3]));
  } else if (argc >= 3 && (command == "add" || command == "press" || command == "list" || command == "endsession" ||
                           command == "resources")) {
    const DWORD pid = static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10));
    HWND form = MainWindowOf(pid);
    if (command == "endsession") result = EndSession(pid);
    else if (command == "resources") result = Resources(pid);
    else if (!form) {
      std::printf("no main window of process %lu\n", static_cast<unsigned long>(pid));
      result = 1;
    } else if (command == "add") result = Add(form, argc - 3, argv + 3);
    else if (command == "press" && argc == 4) result = Press(form, argv[3]);
    else if (command == "list") result = List(form);
  }
  if (result == 2)
    std::fprintf(stderr, "usage: reliability_probe wait <count> <seconds> | add <pid> <text>... | press <pid> <caption> | "
                         "list <pid> | endsession <pid> | resources <pid>\n");
  std::fflush(stdout);
  return result;
}
