/*
 * Runs the program from unit initialisation to ExitProcess. RunProgram initialises the unit table,
 * then the application, the main form and the message loop, which rely on the Application object
 * that the Forms unit sets up. An exception from the units ends the process with code 217; a later
 * one is reported and goes through Halt with exit code 1, the same way out as a normal end.
 */
#include "app/Startup.h"

#include <windows.h>

#include "app/Application.h"
#include "text/ExceptionText.h"
#include "app/StartShowState.h"
#include "description/Exceptions.h"
#include "schedule/RegionalSettings.h"
#include "ui/MainForm_Unit.h"

namespace app {
namespace {

const startup::Unit programUnits[] = {
    {"RegionalSettings", &schedule::LoadRegionalSettings, nullptr},
    {"StartShowState", &ReadStartShowState, nullptr},
    {"Forms", [] { new TApplication; }, [] { delete Application; }},
    {"MainForm_Unit", &mainform_unit::Initialize, &mainform_unit::Finalize},
    {"Morvane", nullptr, nullptr},
};

// The file name of the module that holds the address (the program's when none does) and the
// address relative to that module.
std::string ModuleOf(const void* address, const void*& offset) {
  HMODULE module = nullptr;
  // UNCHANGED_REFCOUNT leaves the module's reference count alone, so the handle needs no
  // FreeLibrary.
  if (!address || !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                      static_cast<LPCSTR>(address), &module))
    module = GetModuleHandleA(nullptr);
  // A module loaded at 0x400000 and an address of 0x401234 give the offset 0x1234.
  offset = address ? reinterpret_cast<const void*>(static_cast<const char*>(address) -
                                                   reinterpret_cast<const char*>(module))
                   : nullptr;
  char path[MAX_PATH] = {};
  GetModuleFileNameA(module, path, sizeof path);
  const char* name = path;
  for (const char* at = path; *at; ++at)
    if (*at == '\\' || *at == '/') name = at + 1;
  return name;
}

void ShowLastChanceReport(const std::exception_ptr& error) {
  const ExceptionInfo info = DescribeException(error);
  const void* offset = nullptr;
  const std::string module = ModuleOf(info.address, offset);
  const std::string text = text::LastChanceText(info.className, module, offset, info.message);
  MessageBoxA(nullptr, text.c_str(), "Anwendungsfehler", MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

[[noreturn]] void Halt(startup::UnitTable& units, int exitCode) {
  // Forms go first, since finalizing the Forms unit deletes Application, through which they are
  // destroyed.
  if (Application) Application->DestroyForms();
  units.Finalize();
  ExitProcess(static_cast<UINT>(exitCode));
}

}  // namespace

const startup::Unit* ProgramUnits(std::size_t& count) {
  // Derived from the array, so a unit added to the table is counted without further change.
  count = sizeof programUnits / sizeof programUnits[0];
  return programUnits;
}

void RunProgram(const startup::Unit* units, std::size_t count, void (*createMainForm)()) {
  startup::UnitTable table(units, count);
  try {
    table.Initialize();
  } catch (...) {
    const void* address = DescribeException(std::current_exception()).address;
    table.Finalize();
    // The same number serves as the error code in the text and as the exit code.
    MessageBoxA(nullptr, text::RuntimeErrorText(217, address).c_str(), "Error", MB_OK);
    ExitProcess(217);
  }
  int exitCode = 0;
  try {
    Application->Initialize();
    createMainForm();
    Application->Run(StartShowState());
  } catch (...) {
    ShowLastChanceReport(std::current_exception());
    exitCode = 1;
  }
  Halt(table, exitCode);
}

void CreateMainForm() { Application->CreateForm(MainForm); }

}  // namespace app
