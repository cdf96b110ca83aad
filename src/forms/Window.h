#pragma once
// One window handle and the object behind it. Every window of the program runs the one static
// window procedure defined here, which finds the object and is the guard: an exception thrown while
// the object handles a message stops there and goes to the application's exception display, so
// none ever unwinds through DispatchMessageA or any other system frame.

#include <windows.h>

namespace forms {

// A window class of our own. With a system class as base (BUTTON, LISTBOX, EDIT) it is a
// superclass: the system's procedure stays the default handling.
struct WindowClass {
  const char* name = nullptr;  // every class gives its own
  const char* systemBase = nullptr;
  UINT style = 0;
  HBRUSH background = nullptr;
};

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND Handle() const { return handle_; }
  bool HandleAllocated() const { return handle_ != nullptr; }
  static Window* FromHandle(HWND handle);

 protected:
  virtual ~Window();

  struct Creation {
    DWORD exStyle = 0;
    DWORD style = 0;
    const char* text = "";
    int x = 0, y = 0, width = 0, height = 0;
    HWND parent = nullptr;
  };
  void CreateHandle(const WindowClass& windowClass, const Creation& creation);
  void DestroyHandle();

  // Handles one message; the default passes it on to the class's own procedure.
  virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK Procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

  HWND handle_ = nullptr;
  WNDPROC baseProc_ = DefWindowProcA;
};

}  // namespace forms
