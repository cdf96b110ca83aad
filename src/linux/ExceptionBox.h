#pragma once
// The exception display's box on GTK: modal over the program's active window, the message with the
// error icon, the application title as caption, one OK button.

#include <string>

namespace desktop {

// Shows the box and returns once the user has dismissed it (OK, Enter, Escape or the frame's close
// box). Meanwhile the main context runs, the timer with it, and another box may open over this one.
void RunExceptionBox(const std::string& text, const std::string& caption);

}  // namespace desktop
