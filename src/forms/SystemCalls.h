#pragma once
// The few system calls that the Windows tests refuse on purpose (a timer refused, a list box
// refusing an entry). Production always uses the real calls.

#include <windows.h>

namespace forms {

struct SystemCalls {
  UINT_PTR(WINAPI* setTimer)(HWND, UINT_PTR, UINT, TIMERPROC) = ::SetTimer;
  BOOL(WINAPI* killTimer)(HWND, UINT_PTR) = ::KillTimer;
  LRESULT(WINAPI* sendMessage)(HWND, UINT, WPARAM, LPARAM) = ::SendMessageA;  // list box messages
};

SystemCalls& Calls();

}  // namespace forms
