#include "ChildProcess.h"

#include <sstream>
#include <thread>

namespace wintest {

std::vector<std::string> ChildResult::Lines() const {
  std::vector<std::string> lines;
  std::istringstream stream(output);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

ChildResult RunSelf(const std::string& mode, DWORD timeoutMs, const std::function<void(DWORD processId)>& started) {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, sizeof program);
  std::string commandLine = std::string("\"") + program + "\" \"--child=" + mode + "\"";

  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  CreatePipe(&readEnd, &writeEnd, &inherit, 0);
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

  std::string raw;
  std::thread reader([&] {
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0) raw.append(buffer, read);
  });
  if (started) started(process.dwProcessId);
  ResumeThread(process.hThread);

  result.finished = WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0;
  if (!result.finished) {
    TerminateProcess(process.hProcess, 999);
    WaitForSingleObject(process.hProcess, 5000);
  }
  GetExitCodeProcess(process.hProcess, &result.exitCode);
  reader.join();
  CloseHandle(readEnd);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  for (char c : raw)
    if (c != '\r') result.output += c;
  return result;
}

ChildResult RunSelfWithUnixLocale(const std::string& mode, const std::string& lcAll, DWORD timeoutMs) {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, sizeof program);
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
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

  const DWORD start = GetTickCount();
  while (GetFileAttributesA(output.c_str()) == INVALID_FILE_ATTRIBUTES && GetTickCount() - start < timeoutMs) Sleep(20);
  HANDLE file = CreateFileA(output.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return result;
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
