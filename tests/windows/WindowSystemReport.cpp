#include "WindowSystemReport.h"

#include <windows.h>

#include <cstdio>

namespace wintest {
namespace {

const char probeClass[] = "WindowSystemProbe";

// Creates and destroys a hidden top-level window of a plain class; false, with the error of the
// creation (Wine's driver may refuse without one: 0), when none could be created.
bool TopLevelWindowCreated(DWORD& error) {
  WNDCLASSA info = {};
  info.lpfnWndProc = DefWindowProcA;
  info.hInstance = GetModuleHandleA(nullptr);
  info.lpszClassName = probeClass;
  RegisterClassA(&info);  // a second call finds the class there already
  SetLastError(0);
  HWND probe = CreateWindowExA(0, probeClass, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, info.hInstance, nullptr);
  error = GetLastError();
  if (!probe) return false;
  DestroyWindow(probe);
  return true;
}

std::string Environment(const char* name) {
  char value[512] = {};
  const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
  return length == 0 || length >= sizeof value ? "(unset)" : value;
}

std::string ProcessState(DWORD processId) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
  if (!process) return "gone";
  DWORD exitCode = 0;
  const bool running = GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
  CloseHandle(process);
  return running ? "running" : "ended";
}

std::string RegistryText(HKEY key, const char* name) {
  char value[512] = {};
  DWORD size = sizeof value - 1, type = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return "";
  return value;
}

// Wine's desktop process names its display device on the desktop window (an atom holding the
// device's GUID) and writes under that device's key which driver it loaded, or why none loaded.
// Every process of the desktop then loads that driver for its own windows, and the X11 driver
// stays loaded only where it could open the process's X display.
std::string DisplayDriver(HWND desktop) {
  const auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropA(desktop, "__wine_display_device_guid")));
  char guid[64] = {};
  if (!atom || !GlobalGetAtomNameA(atom, guid, sizeof guid)) return "none named on the desktop window";
  const std::string path = std::string("System\\CurrentControlSet\\Control\\Video\\{") + guid + "}\\0000";
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return std::string("no key for device ") + guid;
  const std::string driver = RegistryText(key, "GraphicsDriver"), error = RegistryText(key, "DriverError");
  RegCloseKey(key);
  if (driver.empty()) return error.empty() ? "none recorded" : "none loaded: " + error;
  return driver + ", " + (GetModuleHandleA(driver.c_str()) ? "loaded in this process too" : "not loaded in this process");
}

}  // namespace

std::string WindowSystemReport() {
  DWORD error = 0;
  if (TopLevelWindowCreated(error)) return "";
  HWND desktop = GetDesktopWindow();
  DWORD owner = 0;
  if (desktop) GetWindowThreadProcessId(desktop, &owner);
  char text[1024];
  std::snprintf(text, sizeof text,
                "window system: no top-level window can be created (error %lu)\n"
                "  DISPLAY %s, WINEPREFIX %s\n"
                "  desktop window %p, owned by process %lu (%s)\n"
                "  the desktop's display driver: %s\n",
                static_cast<unsigned long>(error), Environment("DISPLAY").c_str(), Environment("WINEPREFIX").c_str(),
                static_cast<void*>(desktop), static_cast<unsigned long>(owner),
                owner ? ProcessState(owner).c_str() : "none", desktop ? DisplayDriver(desktop).c_str() : "no desktop");
  return text;
}

void WindowSystemReporter::OnTestEnd(const ::testing::TestInfo& test) {
  if (reported_ || !test.result()->Failed()) return;
  reported_ = true;
  const std::string report = WindowSystemReport();
  if (!report.empty()) std::fprintf(stderr, "%s", report.c_str());
}

}  // namespace wintest
