/*
 * Connects window handles with their objects. CreateHandle registers the class if needed and
 * passes the object along with the creation call; the static procedure attaches it at WM_NCCREATE,
 * sends messages to its WndProc, and detaches it at WM_NCDESTROY. What an object doesn't handle
 * goes to the base procedure remembered for its class.
 */
#include "forms/Window.h"

#include <exception>
#include <string>
#include <vector>

#include "forms/ApplicationHost.h"
#include "description/Exceptions.h"

namespace forms {
namespace {

struct Registered {
  std::string name;
  WNDPROC baseProc;
};

// Registers the class on first use; gives the procedure that handles what the object doesn't.
WNDPROC RegisterOnce(const WindowClass& windowClass, WNDPROC procedure) {
  // The name alone identifies a class: a second description under the same name gets the first
  // one's base procedure, and its other values are ignored.
  static std::vector<Registered> registered;
  for (const Registered& entry : registered)
    if (entry.name == windowClass.name) return entry.baseProc;

  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA info = {};
  WNDPROC baseProc = DefWindowProcA;
  if (windowClass.systemBase) {
    if (!GetClassInfoA(nullptr, windowClass.systemBase, &info))
      throw EOutOfResources(std::string("Fensterklasse ") + windowClass.systemBase + " nicht vorhanden");
    // The system's procedure has to be saved before ours replaces it in the same structure below.
    // The other copied values, such as the extra window bytes, stay, because that procedure relies
    // on them.
    baseProc = info.lpfnWndProc;
    info.style &= ~CS_GLOBALCLASS;
  } else {
    info.style = windowClass.style;
    info.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    info.hbrBackground = windowClass.background;
  }
  info.lpfnWndProc = procedure;
  info.hInstance = instance;
  info.lpszClassName = windowClass.name;
  if (!RegisterClassA(&info) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    throw EOutOfResources(std::string("Fensterklasse ") + windowClass.name + " kann nicht registriert werden");
  registered.push_back({windowClass.name, baseProc});
  return baseProc;
}

}  // namespace

// Derived classes call DestroyHandle in their own destructors, while their WndProc can still be
// reached; this call then finds no handle and does nothing.
Window::~Window() { DestroyHandle(); }

Window* Window::FromHandle(HWND handle) {
  if (!handle) return nullptr;
  // Only windows of our own classes carry an object; GWLP_USERDATA of others means nothing to us.
  if (GetWindowLongPtrA(handle, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&Procedure)) return nullptr;
  // Null before WM_NCCREATE has attached the object and after WM_NCDESTROY has detached it.
  return reinterpret_cast<Window*>(GetWindowLongPtrA(handle, GWLP_USERDATA));
}

void Window::CreateHandle(const WindowClass& windowClass, const Creation& c) {
  // Set before the window is created, because messages arrive during CreateWindowExA and
  // DefaultHandler needs the base procedure for them.
  baseProc_ = RegisterOnce(windowClass, &Procedure);
  HWND handle = CreateWindowExA(c.exStyle, windowClass.name, c.text, c.style, c.x, c.y, c.width, c.height,
                                c.parent, nullptr, GetModuleHandleA(nullptr), this);
  if (!handle) throw EOutOfResources(std::string("Fenster ") + windowClass.name + " kann nicht erzeugt werden");
}

void Window::DestroyHandle() {
  if (handle_) DestroyWindow(handle_);  // WM_NCDESTROY detaches
}

LRESULT Window::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefaultHandler(message, wParam, lParam);
}

LRESULT Window::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcA(baseProc_, handle_, message, wParam, lParam);
}

LRESULT CALLBACK Window::Procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* window = reinterpret_cast<Window*>(GetWindowLongPtrA(handle, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    window = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    // Stored here and not from CreateWindowExA's return value, so that Handle() already works for
    // the messages sent during creation.
    window->handle_ = handle;
    SetWindowLongPtrA(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  // Only a top-level window sees messages before WM_NCCREATE, and those are always of our own
  // classes, whose default handling is DefWindowProcA.
  if (!window) return DefWindowProcA(handle, message, wParam, lParam);

  LRESULT result = 0;
  try {
    result = window->WndProc(message, wParam, lParam);
  } catch (...) {
    // The result stays 0 after an exception. For WM_NCCREATE that makes the window's creation
    // fail, and CreateHandle then throws.
    ShowException(std::current_exception());
  }
  // The last message a window gets. Detaching comes after WndProc, which still needs the handle,
  // and it also covers windows destroyed along with their parent.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(handle, GWLP_USERDATA, 0);
    window->handle_ = nullptr;
  }
  return result;
}

}  // namespace forms
