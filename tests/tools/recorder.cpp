// A window that writes one line for every mouse button message it receives:
//
//   <timeGetTime ms> <Unix time ms> <message> <client x> <client y> <receive ms> <message time ms>
//
// e.g. "1234567 1766196000123 WM_LBUTTONDOWN 100 60 98765.432 1234560". The receive time is
// NowMs (QueryPerformanceCounter, the probe's clock) when the message is handled; the message time
// is GetMessageTime, the time the system stamped on the event. Each line is flushed at once, so a
// script can read the file while the recorder runs; at start-up the line "ready" is written.
//
//   recorder <log file> [<left> <top> <width> <height> [topmost]]
//
// By default a sizeable window titled "Recorder" at 40, 40, 240 x 160, for the tests that try the
// window manager's gestures on it. With "topmost" a bordered popup that stays above every window and
// is never activated by a press, for the benchmarks that leave the pointer over it.

#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Clock.h"

namespace {

std::FILE* logFile = nullptr;
bool topmost = false;

unsigned long long UnixMilliseconds() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  const unsigned long long ticks = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  return ticks / 10000ULL - 11644473600000ULL;  // 100 ns steps since 1601 -> ms since 1970
}

const char* ButtonMessageName(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK: return "WM_LBUTTONDBLCLK";
    case WM_RBUTTONDOWN: return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP: return "WM_RBUTTONUP";
    case WM_RBUTTONDBLCLK: return "WM_RBUTTONDBLCLK";
    case WM_MBUTTONDOWN: return "WM_MBUTTONDOWN";
    case WM_MBUTTONUP: return "WM_MBUTTONUP";
    case WM_MBUTTONDBLCLK: return "WM_MBUTTONDBLCLK";
    case WM_XBUTTONDOWN: return "WM_XBUTTONDOWN";
    case WM_XBUTTONUP: return "WM_XBUTTONUP";
    case WM_XBUTTONDBLCLK: return "WM_XBUTTONDBLCLK";
    case WM_NCLBUTTONDOWN: return "WM_NCLBUTTONDOWN";
    case WM_NCLBUTTONUP: return "WM_NCLBUTTONUP";
    case WM_NCRBUTTONDOWN: return "WM_NCRBUTTONDOWN";
    case WM_NCRBUTTONUP: return "WM_NCRBUTTONUP";
    default: return nullptr;
  }
}

LRESULT CALLBACK RecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (const char* name = ButtonMessageName(message)) {
    const double received = NowMs();
    const DWORD ticks = timeGetTime();
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    std::fprintf(logFile, "%lu %llu %s %d %d %.3f %lu\n", static_cast<unsigned long>(ticks), UnixMilliseconds(), name,
                 x, y, received, static_cast<unsigned long>(GetMessageTime()));
    std::fflush(logFile);
  }
  switch (message) {
    case WM_LBUTTONDOWN:
      SetCapture(window);  // the release is logged even if the pointer has left the window meanwhile
      return 0;
    case WM_LBUTTONUP:
      ReleaseCapture();
      return 0;
    case WM_MOUSEACTIVATE:
      if (topmost) return MA_NOACTIVATE;  // presses are recorded, never turned into activation
      break;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 6 && !(argc == 7 && std::strcmp(argv[6], "topmost") == 0)) {
    std::fprintf(stderr, "usage: recorder <log file> [<left> <top> <width> <height> [topmost]]\n");
    return 2;
  }
  logFile = std::fopen(argv[1], "wb");  // plain LF line ends for the shell
  if (!logFile) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 2;
  }
  int left = 40, top = 40, width = 240, height = 160;
  if (argc >= 6) {
    left = std::atoi(argv[2]);
    top = std::atoi(argv[3]);
    width = std::atoi(argv[4]);
    height = std::atoi(argv[5]);
  }
  topmost = argc == 7;
  // A finer timeGetTime for the tests' hold checks; the benchmarks' window leaves the system timer as
  // it is, since a finer period would change the timing they measure.
  if (!topmost) timeBeginPeriod(1);

  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = RecorderProc;  // no CS_DBLCLKS: a second press is logged as a press
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  windowClass.lpszClassName = "MorvaneRecorder";
  if (!RegisterClassA(&windowClass)) return 3;
  const DWORD exStyle = topmost ? WS_EX_TOPMOST | WS_EX_NOACTIVATE : 0;
  const DWORD style = topmost ? WS_POPUP | WS_BORDER : WS_OVERLAPPEDWINDOW;
  HWND window = CreateWindowExA(exStyle, "MorvaneRecorder", "Recorder", style, left, top, width, height, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
  if (!window) return 3;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  std::fprintf(logFile, "ready\n");
  std::fflush(logFile);

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  std::fclose(logFile);
  if (!topmost) timeEndPeriod(1);
  return 0;
}
