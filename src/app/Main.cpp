// The program's entry.

#include <windows.h>

#include "app/Startup.h"

// Hands the program's unit table and the main form's creation to RunProgram, which never returns.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::size_t count = 0;
  const startup::Unit* units = app::ProgramUnits(count);
  app::RunProgram(units, count, &app::CreateMainForm);
}
