#pragma once
// The start show state: how whoever started the program asked for its window to be shown.

namespace app {

void ReadStartShowState();  // at start-up
int StartShowState();       // SW_SHOWDEFAULT unless the start-up information says otherwise

}  // namespace app
