#pragma once
// The child modes of the test programs: what a child process started by ChildProcess does instead
// of running tests. Each writes what it found to its standard output, one "key=value" a line.

#include <string>

namespace wintest {

// Runs the mode named after "--child=" and gives the exit code; some modes end the process
// themselves (app::RunProgram never returns).
int RunChildMode(const std::string& mode);

// Lower-case hexadecimal of the bytes, so that any code page travels through the pipe unchanged.
std::string Hex(const std::string& bytes);
std::string Unhex(const std::string& hex);

}  // namespace wintest
