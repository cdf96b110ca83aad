// The main of the Windows test programs. With "--child=<mode>" the program is a child process that
// one of its own tests started (ChildProcess.h); otherwise it runs its tests.

#include <windows.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "ChildModes.h"
#include "WindowSystemReport.h"

namespace {

bool HasOption(const char* argument, const char* option, const char*& value) {
  const std::size_t length = std::strlen(option);
  if (std::strncmp(argument, option, length) != 0) return false;
  value = argument + length;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = nullptr;
  const char* output = nullptr;  // "--out=<file>": write there instead of to the standard output
  for (int i = 1; i < argc; ++i)
    if (!HasOption(argv[i], "--child=", mode)) HasOption(argv[i], "--out=", output);
  if (mode) {
    if (!output) return wintest::RunChildMode(mode);
    const std::string done = output, writing = done + ".part";
    HANDLE file = CreateFileA(writing.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    SetStdHandle(STD_OUTPUT_HANDLE, file);
    const int exitCode = wintest::RunChildMode(mode);
    CloseHandle(file);
    MoveFileExA(writing.c_str(), done.c_str(), MOVEFILE_REPLACE_EXISTING);
    return exitCode;
  }
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new wintest::WindowSystemReporter);
  return RUN_ALL_TESTS();
}
