#pragma once
// TApplication: the one application object of the process. It owns the application window (class
// "TApplication", the taskbar button with the title and the icon "MAINICON") and the main form,
// runs the message loop and the dispatch pass, shows what escapes a handler, and minimises and
// restores the application as a whole.

#include <windows.h>

#include <new>
#include <string>

#include "forms/ApplicationHost.h"
#include "forms/Component.h"
#include "forms/Window.h"

class TForm;

class TApplication : public TComponent, public forms::ApplicationHost {
 public:
  TApplication();
  ~TApplication() override;

  const std::string& Title() const { return title_; }
  HWND Handle() const { return window_.Handle(); }  // the application window: owner of forms and boxes
  TForm* MainForm() const { return mainForm_; }
  HICON Icon() const { return icon_; }
  bool Terminated() const { return terminated_; }

  // The application's initialisation step: no unit registers a routine, so it does nothing.
  void Initialize() {}

  // Allocates the form, stores it in `reference` before constructing it, gives it the application
  // window as owner and the application's icon, and makes the first form created this way the
  // main form, its window created (still hidden).
  template <class Form>
  void CreateForm(Form*& reference);

  // Shows the main form in the start show state, then runs the message loop until it ends.
  void Run(int showCommand);
  void HandleMessage();  // one iteration of the message loop
  bool ProcessMessage(MSG& message);
  void ProcessMessages() override;  // the dispatch pass: every pending message, never waits
  void Terminate() override;        // the end request
  void Minimize();
  void Restore();
  void HandleException(const std::exception_ptr& error) noexcept override;
  void DestroyForms();  // at the halt: the main form with its controls and timer

 private:
  class ApplicationWindow : public forms::Window {
   public:
    explicit ApplicationWindow(TApplication& application);
    ~ApplicationWindow() override;
    void Show(int showCommand) { ShowWindow(Handle(), showCommand); }

   protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

   private:
    TApplication& application_;
  };

  bool IsPreProcessed(const MSG& message);
  void AdoptForm(TForm* form);

  std::string title_;
  HICON icon_ = nullptr;
  UINT taskbarCreated_ = 0;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  ApplicationWindow window_;
};

extern TApplication* Application;

template <class Form>
void TApplication::CreateForm(Form*& reference) {
  void* memory = ::operator new(sizeof(Form));
  reference = static_cast<Form*>(memory);
  try {
    new (memory) Form(this);
  } catch (...) {
    reference = nullptr;
    ::operator delete(memory);
    throw;
  }
  AdoptForm(reference);
}
