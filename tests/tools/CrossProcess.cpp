/*
 * Finds another process's windows by class, text and process id, and reads their text and list
 * entries through window messages. The searches build on each other: enumeration collects handles,
 * class and text narrow them, and a main window counts only once its controls exist. Nothing is
 * cached, so each call sees the desktop as it is at that moment, and a handle returned earlier may
 * since have been destroyed.
 */
#include "CrossProcess.h"

#include <cstdio>
#include <cstdlib>

#include "Clock.h"

void Fail(const std::string& what) {
  std::printf("%s\n", what.c_str());
  std::fflush(stdout);
  std::fprintf(stderr, "probe: %s\n", what.c_str());
  std::exit(1);
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// The text is cut at 511 characters, and the zeroed buffer gives "" when nothing is written. The
// message is sent, so the call waits for the thread that owns the window.
std::string TextOf(HWND window) {
  char text[512] = {};
  SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

DWORD ProcessOf(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  return pid;
}

// EnumChildWindows also descends into children of children, so controls nested inside a panel are
// found too.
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

std::vector<HWND> TopLevelOfClass(const char* className) {
  struct Search {
    const char* name;
    std::vector<HWND> found;
  } search = {className, {}};
  // The lambda captures nothing, as a Windows callback requires, so the name and the results
  // travel through LPARAM.
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (ClassOf(window) == s->name) s->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND Child(HWND parent, const char* className, const char* text) {
  for (HWND child : Children(parent))
    if (ClassOf(child) == className && (!text || TextOf(child) == text)) return child;
  return nullptr;
}

HWND Button(HWND form, const char* caption) {
  HWND button = Child(form, "TButton", caption);
  if (!button) Fail(std::string("no button ") + caption);
  return button;
}

bool Complete(HWND form) {
  if (!form || !IsWindowVisible(form)) return false;
  int buttons = 0, lists = 0, edits = 0, panels = 0;
  for (HWND child : Children(form)) {
    const std::string name = ClassOf(child);
    buttons += name == "TButton";
    lists += name == "TListBox";
    edits += name == "TEdit";
    panels += name == "TPanel";
  }
  // The counts must match exactly: a form still creating its controls, with three buttons so far,
  // is not complete.
  return panels == 1 && buttons == 4 && lists == 1 && edits == 1;
}

std::vector<HWND> MainWindows() {
  std::vector<HWND> forms;
  for (HWND form : TopLevelOfClass("TMainForm"))
    if (TextOf(form) == "Morvane" && Complete(form)) forms.push_back(form);
  return forms;
}

HWND MainWindowOf(DWORD pid) {
  for (HWND form : MainWindows())
    if (!pid || ProcessOf(form) == pid) return form;
  return nullptr;
}

HWND WaitForMainWindow(double seconds) {
  const double until = NowMs() + seconds * 1000.0;
  for (;;) {
    // Looking comes before the deadline check, so even a wait of 0 seconds tries once.
    if (HWND form = MainWindowOf(0)) return form;
    if (NowMs() > until) Fail("the window \"Morvane\" of class TMainForm with its controls did not appear");
    Sleep(20);
  }
}

int EntryCount(HWND list) { return static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)); }

// LB_GETTEXT through the A function fills another process's buffer with UTF-16: ask in UTF-16 and
// convert to the ANSI code page.
std::vector<std::string> Entries(HWND list) {
  std::vector<std::string> entries;
  const int count = EntryCount(list);
  for (int index = 0; index < count; ++index) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    // One more than the length, for the terminating null that LB_GETTEXT writes: 5 characters need
    // 6.
    std::wstring wide(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, L'\0');
    const LRESULT copied =
        length > 0 ? SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&wide[0])) : 0;
    std::string text(wide.size() * 2 + 1, '\0');
    const int bytes = copied > 0 ? WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(copied), &text[0],
                                                       static_cast<int>(text.size()), nullptr, nullptr)
                                 : 0;
    text.resize(static_cast<std::size_t>(bytes));
    // An entry that is empty or could not be read is still added as "", so positions here match
    // the list box's indexes.
    entries.push_back(text);
  }
  return entries;
}
