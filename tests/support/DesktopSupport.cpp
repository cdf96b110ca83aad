#include "DesktopSupport.h"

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
  static HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, &WatchActivation, nullptr, GetCurrentThreadId());
  (void)hook;
  return foreignActivations;
}

bool BringToForeground(HWND window) {
  if (GetForegroundWindow() == window) return true;
  SetForegroundWindow(window);
  return PumpUntil([&] { return GetForegroundWindow() == window; }, 2000);
}

void DesktopFormTest::InForeground(const std::function<void()>& body) {
  ASSERT_TRUE(BringToForeground(MainForm->Handle())) << "the main form could not take the foreground";
  const int before = ForeignActivations();
  body();
  EXPECT_EQ(ForeignActivations(), before) << "another application took the foreground during the test";
}

void DesktopFormTest::SetUp() {
  ForeignActivations();  // the watch begins
  MainFormTest::SetUp();
  if (HasFatalFailure()) return;
  HWND form = MainForm->Handle();
  // Showing activates the form; the window manager may take a moment to hand over the focus.
  if (!PumpUntil([&] { return GetForegroundWindow() == form; }, 1000)) BringToForeground(form);
  // Clear of the designed place and of the boxes in the middle of the screen, and on top, so that
  // clicks reach this form.
  SetWindowPos(form, HWND_TOPMOST, DesktopFormLeft, DesktopFormTop, 0, 0, SWP_NOSIZE);
  PumpFor(20);
}

void RecorderFormTest::SetUp() {
  DesktopFormTest::SetUp();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(recorder.PointAtCenter()) << "the pointer is not over the recorder window";
  PumpFor(20);
  recorder.Clear();
}

void RecorderFormTest::TearDown() {
  recorder.OnEvent(nullptr);  // it may refer to a finished test's locals
  if (MainForm) MainForm->Timer->SetEnabled(false);
  DesktopFormTest::TearDown();
}

void PressKey(BYTE key, bool shift) {
  if (shift) keybd_event(VK_SHIFT, 0, 0, 0);
  keybd_event(key, 0, 0, 0);
  keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
  if (shift) keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
}

void ClickAt(POINT at) {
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
