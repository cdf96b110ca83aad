/*
 * Creates a top-most popup that notes selected messages for a test. The constructor hands its
 * object to CreateWindowExA; Procedure stores that pointer in the window at WM_NCCREATE and reads
 * it back for later messages, to append to events and then call onEvent. The window keeps the
 * object's raw address, so the object must outlive the window, and the destructor sees to that by
 * destroying the window.
 */
#include "RecorderWindow.h"

#include <windows.h>

#include <mmsystem.h>

namespace wintest {
namespace {
const char recorderClass[] = "MorvaneTestRecorder";
}

RecorderWindow::RecorderWindow(int x, int y, int width, int height) {
  WNDCLASSA info = {};
  info.lpfnWndProc = &Procedure;
  info.hInstance = GetModuleHandleA(nullptr);
  info.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  info.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_HIGHLIGHT + 1));
  info.lpszClassName = recorderClass;
  RegisterClassA(&info);  // fails harmlessly when the class is already there
  handle_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, recorderClass, "Recorder",
                            WS_POPUP, x, y, width, height, nullptr, nullptr, GetModuleHandleA(nullptr), this);
  ShowWindow(handle_, SW_SHOWNOACTIVATE);
  UpdateWindow(handle_);
}

RecorderWindow::~RecorderWindow() {
  if (handle_) DestroyWindow(handle_);
}

POINT RecorderWindow::ScreenCenter() const {
  RECT rect;
  GetWindowRect(handle_, &rect);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// Tries up to 100 times, 10 ms apart, and gives false if the pointer stays elsewhere or another
// window covers the centre.
bool RecorderWindow::PointAtCenter() const {
  const POINT center = ScreenCenter();
  for (int attempt = 0; attempt < 100; ++attempt) {
    SetCursorPos(center.x, center.y);
    POINT now = {};
    GetCursorPos(&now);
    if (now.x == center.x && now.y == center.y && WindowFromPoint(center) == handle_) return true;
    Sleep(10);
  }
  return false;
}

std::vector<RecorderWindow::Event> RecorderWindow::Only(UINT message) const {
  std::vector<Event> selected;
  for (const Event& event : events)
    if (event.message == message) selected.push_back(event);
  return selected;
}

LRESULT CALLBACK RecorderWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE)
    SetWindowLongPtrA(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
  // Null for messages that come before WM_NCCREATE, hence the checks below.
  auto* recorder = reinterpret_cast<RecorderWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  switch (message) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_QUIT:
    case WM_TEST_POSTED:
      if (recorder) {
        // The casts to short keep the sign: a low word of 0xFFFF gives -1, not 65535.
        const Event event = {message, timeGetTime(),
                             {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}};
        recorder->events.push_back(event);
        if (recorder->onEvent) recorder->onEvent(event);
      }
      return 0;
    case WM_NCDESTROY:
      // Keeps the destructor from destroying a window that is already gone.
      if (recorder) recorder->handle_ = nullptr;
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace wintest
