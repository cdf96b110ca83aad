#pragma once
// Waiting for an answer from another process without blocking the window: the main context runs
// (painting, the buttons, the timer, closing) until the answer is in, the time is up or the program
// is asked to end.

#include <functional>

namespace desktop {

enum class WaitEnd { Done, TimedOut, QuitRequested };

// Runs main-context iterations, each sleeping until something is ready, until done() holds. With
// endOnQuit, a quit request (PostQuit, a close) ends the wait too; otherwise the wait goes on
// through it, as a hold does.
WaitEnd WaitInMainLoop(const std::function<bool()>& done, int timeoutMs, bool endOnQuit);

}  // namespace desktop
