#pragma once
// Runs this test program again as a child process in one of its child modes (WindowsTestMain.cpp)
// and collects what it writes and its exit code.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace wintest {

struct ChildResult {
  bool finished = false;  // false: still running at the timeout, and terminated
  DWORD exitCode = 0;
  std::string output;     // standard output and error, CRLF turned into LF
  std::vector<std::string> Lines() const;
};

// `started` runs with the child's process id before the child's first instruction.
ChildResult RunSelf(const std::string& mode, DWORD timeoutMs, const std::function<void(DWORD processId)>& started = {});

// Wine takes a process's locale from the Unix LC_ALL that the process starts with; the environment
// block of CreateProcessA doesn't reach it (a Windows child inherits the parent's Unix
// environment). So this child is started through Unix: /usr/bin/env sets LC_ALL and runs it with
// wine, in the same Wine session. Such a start gives no process handle: the child writes its
// output to a file, which appears whole when the child is done. `finished` is false when it didn't
// appear within `timeoutMs`; the exit code is not known.
ChildResult RunSelfWithUnixLocale(const std::string& mode, const std::string& lcAll, DWORD timeoutMs);

}  // namespace wintest
