#pragma once
// The program's start-up, run and halt.

#include <string>

namespace desktop {

// The form description compiled into the program.
std::string MainFormDescriptionText();

// Returns the exit code: 0 after the main window was closed or TERM or HUP, 130 after INT, 1 when
// start-up failed.
int RunProgram();

}  // namespace desktop
