// The baseline for the Wine benchmarks: one top-level window and a GetMessage loop, nothing else.
// Started, measured and ended exactly as the program is, so that what Wine itself costs shows in
// both and cancels out of the ratios.
//
//   trivial                 the window and the loop
//   trivial timer <file>    the same with a 60,000 ms SetTimer; writes "set <ms>" when the timer is
//                           set and "tick <ms>" at every WM_TIMER (QueryPerformanceCounter, ms): the
//                           regularity of a bare system timer, to hold the program's ticks against

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

FILE* timerLog = nullptr;

void LogTime(const char* what) {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  std::fprintf(timerLog, "%s %.3f\n", what, static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart));
  std::fflush(timerLog);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && timerLog) {
    LogTime("tick");
    return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
  if (std::strncmp(commandLine, "timer ", 6) == 0 && !(timerLog = std::fopen(commandLine + 6, "w"))) return 2;

  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  windowClass.lpszClassName = "BenchTrivial";
  if (!RegisterClassA(&windowClass)) return 1;
  HWND window = CreateWindowExA(0, "BenchTrivial", "Trivial", WS_OVERLAPPEDWINDOW, 40, 40, 217, 197, nullptr,
                                nullptr, instance, nullptr);
  if (!window) return 1;
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  if (timerLog) {
    LogTime("set");
    if (!SetTimer(window, 1, 60000, nullptr)) return 1;
  }
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
