#pragma once
// The few system calls that the Windows tests refuse on purpose (a timer refused, a list box
// refusing an entry). Production always uses the real calls.

#include <windows.h>

namespace forms {

struct Win32Calls {
  UINT_PTR(WINAPI* setTimer)(HWND, UINT_PTR, UINT, TIMERPROC) = ::SetTimer;
  BOOL(WINAPI* killTimer)(HWND, UINT_PTR) = ::KillTimer;
  LRESULT(WINAPI* sendMessage)(HWND, UINT, WPARAM, LPARAM) = ::SendMessageA;  // list box messages
};

Win32Calls& Calls();

}  // namespace forms
