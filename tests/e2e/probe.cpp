// Looks at the program's main window from another process and prints what it finds.
//
//   e2e_probe wait <seconds>   waits until the main window is visible with all its controls;
//                              exit code 0 when it is, 1 on timeout
//   e2e_probe dump             one line per fact, "key=value" fields, a text always last:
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
//   exit code 1 when there is no main window.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

HWND MainWindow() { return FindWindowA("TMainForm", "Morvane"); }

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

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// GetWindowTextA answers "" for another process's edit box; WM_GETTEXT gives its text.
std::string TextOf(HWND window) {
  char text[512] = {};
  SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

HWND FirstOfClass(HWND parent, const char* className) {
  for (HWND child : Children(parent))
    if (ClassOf(child) == className) return child;
  return nullptr;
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
  return panels == 1 && buttons == 4 && lists == 1 && edits == 1;
}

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

// Cross-process LB_GETTEXT through the A function fills the buffer with UTF-16: ask in UTF-16 and
// convert to the ANSI code page.
void PrintList(HWND list) {
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  std::printf("list count=%ld selected=%ld\n", static_cast<long>(count),
              static_cast<long>(SendMessageW(list, LB_GETCURSEL, 0, 0)));
  for (LRESULT index = 0; index < count; ++index) {
    const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    std::wstring wide(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, L'\0');
    const LRESULT copied = length > 0 ? SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index),
                                                     reinterpret_cast<LPARAM>(&wide[0]))
                                      : 0;
    std::string text(wide.size() * 2 + 1, '\0');
    const int bytes = copied > 0 ? WideCharToMultiByte(CP_ACP, 0, wide.c_str(), static_cast<int>(copied), &text[0],
                                                       static_cast<int>(text.size()), nullptr, nullptr)
                                 : 0;
    text.resize(static_cast<std::size_t>(bytes));
    std::printf("item index=%ld text=%s\n", static_cast<long>(index), text.c_str());
  }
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
  HWND form = MainWindow();
  if (!form) {
    std::printf("no main window\n");
    return 1;
  }
  PrintScreen();
  PrintForm(form);
  for (HWND child : Children(form)) PrintControl(child);
  PrintFocus(form);
  if (HWND list = FirstOfClass(form, "TListBox")) PrintList(list);
  return 0;
}

int Wait(int seconds) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < static_cast<DWORD>(seconds) * 1000u) {
    if (Complete(MainWindow())) {
      std::printf("ready\n");
      return 0;
    }
    Sleep(50);
  }
  std::printf("no complete main window after %d s\n", seconds);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  int result = 2;
  if (command == "dump") result = Dump();
  else if (command == "wait") result = Wait(argc > 2 ? std::atoi(argv[2]) : 20);
  else std::fprintf(stderr, "usage: e2e_probe dump | wait <seconds>\n");
  std::fflush(stdout);
  return result;
}
