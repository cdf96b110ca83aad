#pragma once
// The program's life from the entry to ExitProcess: the units, the main form, the message loop, the
// halt, and the two reports of an exception that escapes before the message loop runs.

#include <cstddef>
#include <exception>
#include <string>

#include "startup/Units.h"

namespace app {

// The program's unit table, in order: regional settings, start show state, application object,
// MainForm_Unit, the program's own unit.
const startup::Unit* ProgramUnits(std::size_t& count);

// Runs the whole program with a unit table and the creation of its main form; never returns.
[[noreturn]] void RunProgram(const startup::Unit* units, std::size_t count, void (*createMainForm)());
void CreateMainForm();  // TMainForm into MainForm

}  // namespace app
