// Reading and finding the windows of another process: the program's main window and its controls.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Prints what went wrong and ends the process with exit code 1: on stdout for the test scripts,
// which keep only that, and on stderr for the benchmarks' job logs.
[[noreturn]] void Fail(const std::string& what);

std::string ClassOf(HWND window);
// GetWindowTextA answers "" for another process's edit box; WM_GETTEXT gives its text.
std::string TextOf(HWND window);
DWORD ProcessOf(HWND window);

std::vector<HWND> Children(HWND parent);
std::vector<HWND> TopLevelOfClass(const char* className);
// The first child of that class, and of that text unless text is null; null when there is none.
HWND Child(HWND parent, const char* className, const char* text = nullptr);
// The button with that caption; Fail when there is none.
HWND Button(HWND form, const char* caption);

// Visible, with the panel, the four buttons, the list box and the edit box all created.
bool Complete(HWND form);
// Every complete main window ("Morvane", class TMainForm) on the desktop, one per instance.
std::vector<HWND> MainWindows();
// The complete main window of the instance with that process id (0: of any); null when there is none.
HWND MainWindowOf(DWORD pid);
// Waits up to that long for a complete main window; Fail when none comes.
HWND WaitForMainWindow(double seconds);

int EntryCount(HWND list);
std::vector<std::string> Entries(HWND list);
