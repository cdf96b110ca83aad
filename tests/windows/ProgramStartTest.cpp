// The program's start as the process sees it: the start show state comes from the start-up
// information that the starter passed to CreateProcess, and the program's own unit table loads the
// regional settings before the application object exists and finalises in reverse order.

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TestSupport.h"

namespace wintest {
namespace {

// The built program beside the test programs: build/tests/windows/x.exe -> build/morvane.exe.
std::string ProgramPath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder = path;
  // Each turn cuts off the last backslash and what follows it: build\tests\windows\x.exe becomes
  // build\tests\windows, then build\tests, then build. A test program at another depth would need
  // another count here.
  for (int up = 0; up < 3; ++up) folder.erase(folder.find_last_of('\\'));
  return folder + "\\morvane.exe";
}

struct ProcessWindows {
  DWORD processId;
  HWND form = nullptr;         // class TMainForm
  HWND application = nullptr;  // class TApplication
};

// Returns TRUE for every window so that EnumWindows goes through to the end, as the two windows
// can come in either order among those of other processes. Hidden top-level windows are enumerated
// too, so the form is found before it is shown.
BOOL CALLBACK FindProcessWindow(HWND window, LPARAM found) {
  auto& windows = *reinterpret_cast<ProcessWindows*>(found);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId != windows.processId) return TRUE;
  const std::string className = ClassOf(window);
  if (className == "TMainForm") windows.form = window;
  if (className == "TApplication") windows.application = window;
  return TRUE;
}

ProcessWindows WindowsOf(DWORD processId) {
  ProcessWindows windows{processId};
  EnumWindows(&FindProcessWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// What the test expects to see, which can differ from what the starter asked: the cases below map
// hiding and plain minimising to Normal.
enum class Shown { Normal, Maximised, TaskbarButtonOnly };

struct ShowCase {
  const char* name;
  bool useShowWindow;  // STARTF_USESHOWWINDOW in dwFlags
  WORD showWindow;
  Shown shown;
};

void PrintTo(const ShowCase& c, std::ostream* out) { *out << c.name; }

class StartInformationTest : public ::testing::TestWithParam<ShowCase> {};

TEST_P(StartInformationTest, ProgramShowsItsWindowAsTheStarterAsked) {
  const ShowCase& c = GetParam();
  const std::string program = ProgramPath();
  // The quotes keep a path with spaces together as the first argument, and the string is not const
  // because CreateProcessA takes a writable command line.
  std::string commandLine = "\"" + program + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = c.useShowWindow ? STARTF_USESHOWWINDOW : 0;
  // Filled in even when the flag is absent, where Windows gives the field no meaning: FlagNotSet
  // passes SW_SHOWMAXIMIZED this way and still expects a normal window.
  startup.wShowWindow = c.showWindow;
  PROCESS_INFORMATION process = {};
  ASSERT_TRUE(CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &process))
      << program << ": error " << GetLastError();

  // Started when its application window is visible (it is, with the taskbar button, in every case)
  // and the form's window exists; the state is read a moment later, once showing is done.
  ProcessWindows windows{process.dwProcessId};
  const bool started = PumpUntil(
      [&] {
        // Looked up afresh at every poll, since both windows appear some time after CreateProcessA
        // returns. The last result stays in windows for the checks, the failure text and the
        // closing below.
        windows = WindowsOf(process.dwProcessId);
        return windows.form && windows.application && IsWindowVisible(windows.application) &&
               (c.shown == Shown::TaskbarButtonOnly ? IsIconic(windows.application) != FALSE
                                                    : IsWindowVisible(windows.form) != FALSE);
      },
      15000);
  PumpFor(300);
  if (started) {
    RECT rect = {};
    GetWindowRect(windows.form, &rect);
    switch (c.shown) {
      case Shown::Normal:
        EXPECT_TRUE(IsWindowVisible(windows.form));
        EXPECT_FALSE(IsZoomed(windows.form));
        EXPECT_FALSE(IsIconic(windows.form));
        EXPECT_FALSE(IsIconic(windows.application));
        EXPECT_EQ(rect.left, 411);
        EXPECT_EQ(rect.top, 182);
        break;
      case Shown::Maximised:
        EXPECT_TRUE(IsWindowVisible(windows.form));
        EXPECT_TRUE(IsZoomed(windows.form));
        break;
      case Shown::TaskbarButtonOnly:
        EXPECT_FALSE(IsWindowVisible(windows.form));
        EXPECT_TRUE(IsIconic(windows.application));
        // The first restore shows the form in its normal state at its designed place.
        SendMessageA(windows.application, WM_SYSCOMMAND, SC_RESTORE, 0);
        EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(windows.form) != FALSE; }, 3000));
        EXPECT_FALSE(IsZoomed(windows.form));
        GetWindowRect(windows.form, &rect);
        EXPECT_EQ(rect.left, 411);
        EXPECT_EQ(rect.top, 182);
        break;
    }
  } else {
    // A non-fatal failure, so the closing and the release of the handles below still run and no
    // program is left behind for the next case.
    ADD_FAILURE() << "the program's windows did not come as expected: form " << windows.form << " visible "
                  << (windows.form && IsWindowVisible(windows.form)) << ", zoomed "
                  << (windows.form && IsZoomed(windows.form)) << "; application window " << windows.application
                  << " iconic " << (windows.application && IsIconic(windows.application));
  }

  // Posted rather than sent, so the test goes straight on to its timed wait and cannot block in
  // the form's closing. A program that is still running after 10 seconds is terminated.
  if (windows.form) PostMessageA(windows.form, WM_CLOSE, 0, 0);
  const bool ended = WaitForSingleObject(process.hProcess, 10000) == WAIT_OBJECT_0;
  if (!ended) TerminateProcess(process.hProcess, 999);
  // Starts at 999, the code also given to TerminateProcess, so neither a failed query nor a forced
  // end can be taken for the expected 0.
  DWORD exitCode = 999;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_TRUE(ended) << "the program did not end after its window was closed";
  EXPECT_EQ(exitCode, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    States, StartInformationTest,
    ::testing::Values(ShowCase{"Maximised", true, SW_SHOWMAXIMIZED, Shown::Maximised},
                      ShowCase{"MinimisedWithoutActivation", true, SW_SHOWMINNOACTIVE, Shown::TaskbarButtonOnly},
                      ShowCase{"Hide", true, SW_HIDE, Shown::Normal},
                      ShowCase{"Minimised", true, SW_SHOWMINIMIZED, Shown::Normal},
                      ShowCase{"FlagNotSet", false, SW_SHOWMAXIMIZED, Shown::Normal}),
    [](const ::testing::TestParamInfo<ShowCase>& param) { return std::string(param.param.name); });

// The child's whole output is compared, so a missing, extra or swapped line fails. An initialized
// line shows the state after its unit has run, a finalizing line the state before: the number
// after the slash is still 0 at finalizing MainForm_Unit and 1 at finalizing Forms, and the
// application exists at finalizing Forms but is gone at finalizing StartShowState.
TEST(ProgramUnitsTest, SettingsComeBeforeTheApplicationObjectAndFinalisationRunsBackwards) {
  const ChildResult child = RunSelf("program-units", 30000);
  ASSERT_TRUE(child.finished) << child.output;
  EXPECT_EQ(child.exitCode, 0u) << child.output;
  const std::vector<std::string> expected = {
      "initialized RegionalSettings: application none, main form unit 0/0, settings loads 1",
      "initialized StartShowState: application none, main form unit 0/0, settings loads 1",
      "initialized Forms: application exists, main form unit 0/0, settings loads 1",
      "initialized MainForm_Unit: application exists, main form unit 1/0, settings loads 1",
      "initialized Morvane: application exists, main form unit 1/0, settings loads 1",
      "creating the main form: application exists, main form unit 1/0",
      "finalizing Morvane: application exists, main form unit 1/0",
      "finalizing MainForm_Unit: application exists, main form unit 1/0",
      "finalizing Forms: application exists, main form unit 1/1",
      "finalizing StartShowState: application none, main form unit 1/1",
      "finalizing RegionalSettings: application none, main form unit 1/1",
  };
  EXPECT_EQ(child.Lines(), expected) << child.output;
}

}  // namespace
}  // namespace wintest
