/*
 * Creates a small popup whose window procedure appends button and test messages to a list guarded
 * by a mutex. The reading methods work on a copy of that list taken by Events, so one thread can
 * query while another records. The window belongs to the thread that runs Create: the
 * constructor's caller, which must then dispatch its messages, or a thread started here with its
 * own message loop, which the destructor ends with a quit message.
 */
#include "RecorderWindow.h"

#include <windows.h>

#include <mmsystem.h>

namespace wintest {
namespace {
const char recorderClass[] = "MorvaneTestRecorder";
}

RecorderWindow::RecorderWindow(Thread thread) {
  if (thread == TestThread) {
    Create();
    return;
  }
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  thread_ = std::thread([this, ready] { RunOwnThread(ready); });
  // The new thread sets threadId_ and handle_ before it signals, so the wait lets the caller use
  // Handle and the destructor without a lock.
  WaitForSingleObject(ready, 10000);
  CloseHandle(ready);
}

RecorderWindow::~RecorderWindow() {
  if (thread_.joinable()) {
    // Windows lets only the creating thread destroy a window, so the quit message ends that
    // thread's loop and RunOwnThread does the destroying.
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  } else if (handle_) {
    DestroyWindow(handle_);
  }
}

void RecorderWindow::Create() {
  WNDCLASSA info = {};
  info.lpfnWndProc = &Procedure;  // no CS_DBLCLKS: every press is a press
  info.hInstance = GetModuleHandleA(nullptr);
  info.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  info.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_HIGHLIGHT + 1));
  info.lpszClassName = recorderClass;
  RegisterClassA(&info);  // fails harmlessly when the class is already there
  // The last argument reaches Procedure in WM_NCCREATE, which is how the static procedure finds
  // its object.
  handle_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, recorderClass, "Recorder", WS_POPUP,
                            RecorderLeft, RecorderTop, RecorderSize, RecorderSize, nullptr, nullptr,
                            GetModuleHandleA(nullptr), this);
  ShowWindow(handle_, SW_SHOWNOACTIVATE);
  UpdateWindow(handle_);
}

void RecorderWindow::RunOwnThread(HANDLE ready) {
  threadId_ = GetCurrentThreadId();
  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists before ready
  Create();
  SetEvent(ready);
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  if (handle_) DestroyWindow(handle_);
}

POINT RecorderWindow::ScreenCenter() const {
  RECT rect;
  GetWindowRect(handle_, &rect);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

bool RecorderWindow::PointAtCenter() const {
  const POINT center = ScreenCenter();
  const DWORD start = GetTickCount();
  // The pointer is set again on each pass in case something moved it, and WindowFromPoint confirms
  // that no other window covers the centre. It gives up after 5 seconds.
  for (;;) {
    SetCursorPos(center.x, center.y);
    POINT now = {};
    GetCursorPos(&now);
    if (now.x == center.x && now.y == center.y && WindowFromPoint(center) == handle_) return true;
    if (GetTickCount() - start > 5000) return false;
    Sleep(10);
  }
}

std::vector<RecorderWindow::Event> RecorderWindow::Events() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

std::vector<RecorderWindow::Event> RecorderWindow::Only(UINT message) const {
  std::vector<Event> selected;
  for (const Event& event : Events())
    if (event.message == message) selected.push_back(event);
  return selected;
}

std::string RecorderWindow::Pulses() const {
  std::string pulses;
  for (const Event& event : Events()) {
    if (event.message == WM_LBUTTONDOWN) pulses += 'D';
    if (event.message == WM_LBUTTONUP) pulses += 'U';
  }
  return pulses;
}

void RecorderWindow::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  events_.clear();
}

bool RecorderWindow::WaitForPulses(std::size_t pulses, DWORD timeoutMs) const {
  const DWORD start = GetTickCount();
  while (Presses() < pulses || Releases() < pulses) {
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(10);
  }
  return true;
}

void RecorderWindow::OnEvent(std::function<void(const Event&)> action) {
  std::lock_guard<std::mutex> lock(mutex_);
  // With a window on its own thread, an action that Procedure has already copied can still run
  // after this returns.
  onEvent_ = std::move(action);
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
        const Event event = {message, timeGetTime(), static_cast<DWORD>(GetMessageTime()),
                             {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}};
        std::function<void(const Event&)> action;
        {
          std::lock_guard<std::mutex> lock(recorder->mutex_);
          recorder->events_.push_back(event);
          action = recorder->onEvent_;
        }
        // Called after the lock is released: the mutex is not recursive, so an action that calls
        // Events or Clear would otherwise deadlock.
        if (action) action(event);
      }
      return 0;
    case WM_NCDESTROY:
      // Keeps the destructor and RunOwnThread from destroying a window that is already gone.
      if (recorder) recorder->handle_ = nullptr;
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace wintest
