#pragma once
// What the component layer must call upward in the application object, which lives above it in
// app/. The application installs itself here when it is created; the layer never includes app/.
// What a form needs of the application otherwise (its owner window, its icon, whether it is the
// main form) is given to the form by the application.

#include <windows.h>

#include <exception>

namespace forms {

class ApplicationHost {
 public:
  virtual void HandleException(const std::exception_ptr& error) noexcept = 0;  // the exception display
  virtual void ProcessMessages() = 0;  // the dispatch pass
  virtual void Terminate() = 0;        // the end request: posts WM_QUIT

 protected:
  ~ApplicationHost() = default;
};

void SetApplicationHost(ApplicationHost* host);
ApplicationHost* Host();

// Hands an exception that stopped at a window procedure to the application's display. Never throws.
void ShowException(const std::exception_ptr& error) noexcept;

}  // namespace forms
