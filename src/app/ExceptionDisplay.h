#pragma once
// The exception display: the message box for an exception that escaped a handler.

#include <windows.h>

#include <string>

namespace app {

// Ends a button press or a drag in progress, then shows the box owned by `owner`. While it is open
// the thread's other visible windows are disabled; exactly those are enabled again afterwards and
// the focus goes back where it was.
void ShowExceptionBox(HWND owner, const std::string& message, const std::string& caption);

}  // namespace app
