/*
 * Gives desktop tests real keyboard and mouse input and a form that holds the foreground. A hook
 * counts the activations lost to other applications; Undisturbed compares that count around a test
 * body and runs the body again on a fresh form if it changed. Results are held back until a run is
 * accepted.
 */
#include "DesktopSupport.h"

#include <cstdio>

#include <gtest/gtest-spi.h>

namespace wintest {

namespace {

int foreignActivations = 0;

LRESULT CALLBACK WatchActivation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (message->message == WM_ACTIVATEAPP && !message->wParam) ++foreignActivations;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

int ForeignActivations() {
  // Installed once, by the first call, and for the calling thread only, so that call must come
  // from the thread that owns the windows.
  static HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, &WatchActivation, nullptr, GetCurrentThreadId());
  (void)hook;
  return foreignActivations;
}

bool BringToForeground(HWND window) {
  if (GetForegroundWindow() == window) return true;
  SetForegroundWindow(window);
  return PumpUntil([&] { return GetForegroundWindow() == window; }, 2000);
}

// The body may run up to six times. Variables it captures keep their values from the run before,
// so it must set its own starting state.
void DesktopFormTest::Undisturbed(const std::function<void()>& body) {
  constexpr int runs = 6;
  for (int run = 1;; ++run) {
    if (run > 1) {
      TearDown();
      SetUp();
      if (HasFatalFailure()) return;
    }
    BringToForeground(MainForm->Handle());
    // Read after the form is brought forward, so that activations before the body don't count.
    const int before = ForeignActivations();
    testing::TestPartResultArray results;
    {
      // The inner scope ends the capture before the results are reported below; otherwise they
      // would be captured again.
      testing::ScopedFakeTestPartResultReporter capture(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      body();
    }
    // The count catches a foreground lost and regained during the body, which the last check alone
    // would miss.
    const bool disturbed =
        ForeignActivations() != before || !MainForm || GetForegroundWindow() != MainForm->Handle();
    // A disturbed run is dropped even if it passed; the sixth is reported either way.
    if (disturbed && run < runs) {
      std::fprintf(stderr, "[ again ] another application took the foreground during run %d\n", run);
      continue;
    }
    for (int i = 0; i < results.size(); ++i) {
      const testing::TestPartResult& result = results.GetTestPartResult(i);
      if (result.type() == testing::TestPartResult::kSuccess) continue;
      testing::internal::AssertHelper(result.type(), result.file_name() ? result.file_name() : "",
                                      result.line_number(), result.message()) =
          testing::Message() << (disturbed ? " (another application took the foreground in every run)" : "");
    }
    return;
  }
}

void DesktopFormTest::SetUp() {
  ForeignActivations();  // the watch begins
  MainFormTest::SetUp();
  if (HasFatalFailure()) return;
  HWND form = MainForm->Handle();
  // Showing activates the form; the window manager may take a moment to hand over the focus.
  if (!PumpUntil([&] { return GetForegroundWindow() == form; }, 1000)) BringToForeground(form);
  // Clear of the windows of the tests beside these: their main forms open at the designed place,
  // their boxes in the middle of the screen. On top of them, so that clicks reach this form.
  SetWindowPos(form, HWND_TOPMOST, DesktopFormLeft, DesktopFormTop, 0, 0, SWP_NOSIZE);
  PumpFor(20);
}

// The events go to whichever window has the focus, and the caller must dispatch messages before
// looking for their effect.
void PressKey(BYTE key, bool shift) {
  if (shift) keybd_event(VK_SHIFT, 0, 0, 0);
  keybd_event(key, 0, 0, 0);
  keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
  if (shift) keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
}

void ClickAt(POINT at) {
  // The button events carry no position of their own and land where the pointer is, so it moves
  // first.
  SetCursorPos(at.x, at.y);
  mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
  mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
}

POINT CenterOf(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace wintest
