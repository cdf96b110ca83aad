#pragma once
// The few system calls that the Windows tests refuse or replace on purpose (a timer refused, a list
// box refusing an entry, a form description of their own). Production always uses the real calls.

#include <windows.h>

#include <string>

#include "forms/FormReader.h"

namespace forms {

struct Win32Calls {
  UINT_PTR(WINAPI* setTimer)(HWND, UINT_PTR, UINT, TIMERPROC) = ::SetTimer;
  BOOL(WINAPI* killTimer)(HWND, UINT_PTR) = ::KillTimer;
  LRESULT(WINAPI* sendMessage)(HWND, UINT, WPARAM, LPARAM) = ::SendMessageA;  // list box messages
  std::string (*loadDescription)(const char* name) = &LoadDescriptionResource;  // FindResourceA, LockResource
};

Win32Calls& Calls();

}  // namespace forms
