/*
 * Starts this program again in a child mode and gathers its text in a ChildResult. RunSelf holds a
 * process handle and drains a pipe until the child ends or its time is up; RunSelfWithUnixLocale
 * has only an output file to wait for. Both drop carriage returns. When a start fails, `finished`
 * stays false and the reason stands in `output`, so look at `finished` before trusting the text.
 */
#include "ChildProcess.h"

#include <sstream>
#include <algorithm>

namespace wintest {

namespace {

// Appends what the pipe holds now, without waiting for more.
void ReadWaiting(HANDLE pipe, std::string& into) {
  char buffer[4096];
  DWORD waiting = 0, read = 0;
  // ReadFile on an empty pipe would block, so the peek comes first and the request never exceeds
  // the buffer: 5000 waiting bytes are read as 4096, then 904. A failing peek, as on a broken
  // pipe, also ends the loop.
  while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0 &&
         ReadFile(pipe, buffer, (std::min)(waiting, DWORD{sizeof buffer}), &read, nullptr) && read > 0)
    into.append(buffer, read);
}

}  // namespace

// "a\n\nb\n" gives "a", "" and "b": blank lines are kept, and the final line feed adds no empty
// entry.
std::vector<std::string> ChildResult::Lines() const {
  std::vector<std::string> lines;
  std::istringstream stream(output);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

ChildResult RunSelf(const std::string& mode, DWORD timeoutMs, const std::function<void(DWORD processId)>& started) {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, sizeof program);
  // The second pair of quotes keeps a mode with blanks in it, such as a failing-form message, one
  // argument.
  std::string commandLine = std::string("\"") + program + "\" \"--child=" + mode + "\"";

  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  CreatePipe(&readEnd, &writeEnd, &inherit, 0);
  // Both ends were created inheritable; the child needs only the write end.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = writeEnd;
  PROCESS_INFORMATION process = {};
  ChildResult result;
  if (!CreateProcessA(program, &commandLine[0], nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr,
                      &startup, &process)) {
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
    result.output = "CreateProcessA failed: " + std::to_string(GetLastError());
    return result;
  }
  CloseHandle(writeEnd);

  // The child is still suspended here, so whatever `started` sets up is in place before it runs.
  if (started) started(process.dwProcessId);
  ResumeThread(process.hThread);

  // Read as it comes, never waiting for the pipe's end, which a process that outlives the child
  // would keep away: past the timeout the test goes on and says what it waited for.
  std::string raw;
  const DWORD start = GetTickCount();
  // Draining in every round matters: a child that fills the pipe blocks in its write and would
  // never exit. The wait of 20 ms paces the loop.
  for (;;) {
    ReadWaiting(readEnd, raw);
    if (WaitForSingleObject(process.hProcess, 20) == WAIT_OBJECT_0) {
      result.finished = true;
      break;
    }
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (GetTickCount() - start >= timeoutMs) break;
  }
  if (!result.finished) {
    TerminateProcess(process.hProcess, 999);
    // TerminateProcess only starts the ending; without this wait the exit code could still read as
    // STILL_ACTIVE instead of 999.
    WaitForSingleObject(process.hProcess, 5000);
  }
  // Picks up what the child wrote between the last drain and its end.
  ReadWaiting(readEnd, raw);
  GetExitCodeProcess(process.hProcess, &result.exitCode);
  CloseHandle(readEnd);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  for (char c : raw)
    if (c != '\r') result.output += c;
  if (!result.finished)
    result.output += "[the child \"" + mode + "\" was still running after " + std::to_string(timeoutMs) + " ms]\n";
  return result;
}

ChildResult RunSelfWithUnixLocale(const std::string& mode, const std::string& lcAll, DWORD timeoutMs) {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, sizeof program);
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
  // Process id and tick count keep test programs running side by side apart. The name must be new,
  // because the file's mere existence is taken as the child's end.
  const std::string output = std::string(folder) + "morvane-child-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(GetTickCount()) + ".txt";
  // Unix binaries get their arguments as given; none of these holds a blank.
  std::string commandLine = "Z:\\usr\\bin\\env LC_ALL=" + lcAll + " wine " + program + " --child=" + mode +
                            " --out=" + output;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  ChildResult result;
  if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    result.output = "CreateProcessA failed: " + std::to_string(GetLastError());
    return result;
  }
  if (process.hThread) CloseHandle(process.hThread);
  if (process.hProcess) CloseHandle(process.hProcess);

  // The wait ends on either condition; whether the file can be opened then decides the result.
  const DWORD start = GetTickCount();
  while (GetFileAttributesA(output.c_str()) == INVALID_FILE_ATTRIBUTES && GetTickCount() - start < timeoutMs) Sleep(20);
  // The child's MoveFileExA holds the file open for deletion a moment after the rename: an open
  // that does not share deletion fails then (error 32), though the file is whole.
  HANDLE file = CreateFileA(output.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    result.output = "[waited " + std::to_string(GetTickCount() - start) + " ms for " + output + " (error " +
                    std::to_string(error) + ") from: " + commandLine + "]\n";
    return result;
  }
  result.finished = true;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    for (DWORD i = 0; i < read; ++i)
      if (buffer[i] != '\r') result.output += buffer[i];
  CloseHandle(file);
  DeleteFileA(output.c_str());
  return result;
}

}  // namespace wintest
