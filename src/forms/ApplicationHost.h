#pragma once
// What the component layer needs of the application object, which lives above it in app/. The
// application installs itself here when it is created; the layer never includes app/.

#include <windows.h>

#include <exception>

class TForm;

namespace forms {

class ApplicationHost {
 public:
  virtual void HandleException(const std::exception_ptr& error) noexcept = 0;
  virtual void ProcessMessages() = 0;
  virtual void Terminate() = 0;  // the end request: posts WM_QUIT
  virtual void Minimize() = 0;
  virtual HWND Handle() const = 0;  // the application window: owner of forms and message boxes
  virtual TForm* MainForm() const = 0;
  virtual HICON Icon() const = 0;  // shown by forms that have none of their own

 protected:
  ~ApplicationHost() = default;
};

void SetApplicationHost(ApplicationHost* host);
ApplicationHost* Host();

// Hands an exception that stopped at a window procedure to the application's display. Never throws.
void ShowException(const std::exception_ptr& error) noexcept;

}  // namespace forms
