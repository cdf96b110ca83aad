/*
 * Keeps the show state from the process's start-up information; until ReadStartShowState has run,
 * StartShowState gives SW_SHOWDEFAULT.
 */
#include "app/StartShowState.h"

#include <windows.h>

namespace app {
namespace {
int showState = SW_SHOWDEFAULT;
}

void ReadStartShowState() {
  STARTUPINFOA info = {};
  info.cb = sizeof info;
  GetStartupInfoA(&info);
  showState = (info.dwFlags & STARTF_USESHOWWINDOW) ? info.wShowWindow : SW_SHOWDEFAULT;
}

int StartShowState() { return showState; }

}  // namespace app
