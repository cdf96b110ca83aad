// A window that records every left-button press and release it receives, one line each, to the
// file named on the command line:
//   down|up <receive time, ms> <message time, ms>
// The receive time is QueryPerformanceCounter in milliseconds with three decimals, taken when the
// message is handled; the message time is GetMessageTime, the time the system stamped on the event
// (timeGetTime's clock, 1 ms). The window stays topmost where the benchmark puts the pointer:
//   recorder <log file> <x> <y> <width> <height>

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

FILE* logFile = nullptr;
double countsPerMs = 0;

double NowMs() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / countsPerMs;
}

void Record(const char* what) {
  const double received = NowMs();
  std::fprintf(logFile, "%s %.3f %lu\n", what, received, static_cast<unsigned long>(GetMessageTime()));
  std::fflush(logFile);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:  // a press soon after the last release arrives as a double click
      Record("down");
      SetCapture(window);
      return 0;
    case WM_LBUTTONUP:
      Record("up");
      ReleaseCapture();
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;  // presses are recorded, never turned into activation
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: recorder <log file> <x> <y> <width> <height>\n");
    return 2;
  }
  logFile = std::fopen(argv[1], "w");
  if (!logFile) return 2;
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  countsPerMs = static_cast<double>(frequency.QuadPart) / 1000.0;

  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA windowClass = {};
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  windowClass.lpszClassName = "BenchRecorder";
  if (!RegisterClassA(&windowClass)) return 1;
  HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE, "BenchRecorder", "Recorder", WS_POPUP | WS_BORDER,
                                std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                                nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);
  std::fprintf(stdout, "ready\n");
  std::fflush(stdout);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  std::fclose(logFile);
  return 0;
}
