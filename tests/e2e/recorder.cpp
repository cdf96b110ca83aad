// A plain window that writes one line for every mouse button message it receives:
//
//   <timeGetTime ms> <Unix time ms> <message> <client x> <client y>
//
// e.g. "1234567 1766196000123 WM_LBUTTONDOWN 100 60". Each line is flushed at once, so a test can
// read the file while the recorder runs. Usage: e2e_recorder <log file> [left top width height].
// The window's title is "e2e recorder"; at start-up the line "ready" is written.

#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>

namespace {

std::FILE* logFile = nullptr;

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
    const DWORD ticks = timeGetTime();
    const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    std::fprintf(logFile, "%lu %llu %s %d %d\n", static_cast<unsigned long>(ticks), UnixMilliseconds(), name, x, y);
    std::fflush(logFile);
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 6) {
    std::fprintf(stderr, "usage: e2e_recorder <log file> [left top width height]\n");
    return 2;
  }
  logFile = std::fopen(argv[1], "wb");  // plain LF line ends for the shell
  if (!logFile) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 2;
  }
  int left = 40, top = 40, width = 240, height = 160;
  if (argc == 6) {
    left = std::atoi(argv[2]);
    top = std::atoi(argv[3]);
    width = std::atoi(argv[4]);
    height = std::atoi(argv[5]);
  }
  timeBeginPeriod(1);

  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = RecorderProc;  // no CS_DBLCLKS: a second press is logged as a press
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  windowClass.lpszClassName = "E2eRecorder";
  if (!RegisterClassA(&windowClass)) return 3;
  HWND window = CreateWindowExA(0, "E2eRecorder", "e2e recorder", WS_OVERLAPPEDWINDOW, left, top, width, height,
                                nullptr, nullptr, windowClass.hInstance, nullptr);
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
  timeEndPeriod(1);
  return 0;
}
