#pragma once
// The program's life on GTK: the dispatch pass, the quit request and the terminate flag, the
// message loop, and the exception display with the guard that every callback runs under.

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace desktop {

// Handles every pending event and source of the main context and returns once none is left;
// never waits.
void DispatchPass();

// The pass of a hold (Delay's): handles everything pending, then sleeps until the next event or
// source, or for msLeft at most, and handles what came. So a hold costs no processor time while
// it waits, and a tick that falls due in it still runs there. With msLeft 0 or less it never waits.
void HoldDispatchPass(std::int32_t msLeft);

// Asks the loop to end, as PostQuitMessage does: a later dispatch, in the loop or in a pass, takes
// the request and sets the terminate flag.
void PostQuit();
bool Terminated();

// Sets the terminate flag at once, as the session's end does, with the program's exit code. The
// first request to end decides the code: a close gives 0.
void EndSession(int exitCode);
int ExitCode();

// Runs the main context until the terminate flag is set; the flag is tested after every iteration,
// so a handler in progress, and a scan with it, always returns first.
void RunMessageLoop();

// The title of message boxes: the program's file name, cut at its first full stop, every character
// after the first in lower case.
const std::string& ApplicationTitle();

// A modal box with the message (code page 1252, with the display's full stop rule), the title as
// caption and the error icon; the program's other windows take no input until it is dismissed,
// while the main context (and the timer with it) goes on. Never throws.
void ShowException(const std::exception_ptr& error);

// Thrown to end a handler without a message: the guard shows nothing. A Start that waits for the
// desktop's answer ends so when the program is asked to end meanwhile, and so does a second Start
// pressed while the first one waits.
struct QuietAbort {};

// Every callback from GLib runs its work through this: no C++ exception unwinds through GLib.
template <class Work>
void Guarded(Work&& work) noexcept {
  try {
    std::forward<Work>(work)();
  } catch (const QuietAbort&) {
  } catch (...) {
    ShowException(std::current_exception());
  }
}

}  // namespace desktop
