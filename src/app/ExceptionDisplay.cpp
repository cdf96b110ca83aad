/*
 * Shows an exception's message in a modal box. CancelCapture runs first, then the thread's
 * visible, enabled windows are noted and disabled, and those that still exist are enabled again
 * after the box closes.
 */
#include "app/ExceptionDisplay.h"

#include <vector>

#include "text/ExceptionText.h"

namespace app {
namespace {

bool IsLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

BOOL CALLBACK CollectEnabledWindow(HWND window, LPARAM list) {
  // A window that is already disabled stays off the list, so closing the box doesn't enable it.
  if (IsWindowVisible(window) && IsWindowEnabled(window))
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

void CancelCapture() {
  HWND capture = GetCapture();
  if (capture && GetWindowThreadProcessId(capture, nullptr) == GetCurrentThreadId())
    SendMessageA(capture, WM_CANCELMODE, 0, 0);
}

}  // namespace

void ShowExceptionBox(HWND owner, const std::string& message, const std::string& caption) {
  CancelCapture();
  const std::string text = text::ExceptionDisplayText(message, &IsLeadByte);
  HWND focus = GetFocus();
  std::vector<HWND> disabled;
  EnumThreadWindows(GetCurrentThreadId(), &CollectEnabledWindow, reinterpret_cast<LPARAM>(&disabled));
  for (HWND window : disabled)
    if (window != owner) EnableWindow(window, FALSE);
  MessageBoxA(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
  for (HWND window : disabled)
    if (window != owner && IsWindow(window)) EnableWindow(window, TRUE);
  // The window may have been destroyed while the box was open, hence IsWindow.
  if (focus && IsWindow(focus)) SetFocus(focus);
}

}  // namespace app
