#pragma once
// The program's start-up, run and halt.

namespace desktop {

// Returns the exit code: 0 after the main window was closed.
int RunProgram();

}  // namespace desktop
