#include "app/Application.h"

#include "text/ApplicationTitle.h"
#include "app/ExceptionDisplay.h"
#include "description/Exceptions.h"
#include "forms/Form.h"
#include "schedule/RegionalSettings.h"

TApplication* Application = nullptr;

namespace {

const forms::WindowClass applicationClass = {"TApplication"};

std::string ProgramTitle() {
  char path[256] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  static const text::TitleSeams system = {
      [](std::string& text) { OemToCharA(text.c_str(), &text[0]); },
      [](std::string& text) { CharLowerA(&text[0]); },
      [](unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; },
  };
  return text::DeriveTitle(path, system);
}

}  // namespace

TApplication::ApplicationWindow::ApplicationWindow(TApplication& application) : application_(application) {
  const int x = GetSystemMetrics(SM_CXSCREEN) / 2, y = GetSystemMetrics(SM_CYSCREEN) / 2;
  Creation creation;
  creation.style = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX;
  creation.text = application.title_.c_str();
  creation.x = x;
  creation.y = y;
  CreateHandle(applicationClass, creation);
  SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(application.icon_));
  SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(application.icon_));
}

TApplication::ApplicationWindow::~ApplicationWindow() { DestroyHandle(); }

LRESULT TApplication::ApplicationWindow::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  TApplication& app = application_;
  switch (message) {
    case WM_CLOSE:
      if (app.mainForm_) app.mainForm_->Close();
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
          app.Minimize();
          return 0;
        case SC_RESTORE:
          app.Restore();
          return 0;
      }
      break;
    case WM_SETFOCUS:
      // The application window never keeps the focus: it belongs to the main form.
      if (app.mainForm_ && IsWindowVisible(app.mainForm_->Handle()) && IsWindowEnabled(app.mainForm_->Handle())) {
        SetFocus(app.mainForm_->Handle());
        return 0;
      }
      break;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_ENDSESSION:
      if (wParam) app.terminated_ = true;
      return 0;
  }
  // The parameters don't matter: every such notice reloads the regional settings.
  if (message == WM_SETTINGCHANGE || (message == app.taskbarCreated_ && app.taskbarCreated_ != 0)) {
    SetThreadLocale(LOCALE_USER_DEFAULT);
    schedule::LoadRegionalSettings();
  }
  return DefaultHandler(message, wParam, lParam);
}

TApplication::TApplication()
    : TComponent(nullptr),
      title_(ProgramTitle()),
      icon_(LoadIconA(GetModuleHandleA(nullptr), "MAINICON")),
      taskbarCreated_(RegisterWindowMessageA("TaskbarCreated")),
      window_(*this) {
  Application = this;
  forms::SetApplicationHost(this);
}

TApplication::~TApplication() {
  DestroyComponents();  // the main form with its controls and timer
  forms::SetApplicationHost(nullptr);
  if (Application == this) Application = nullptr;
}

void TApplication::AdoptForm(TForm* form) {
  form->SetOwnerWindow(Handle(), icon_);
  if (mainForm_) return;
  form->HandleNeeded();
  mainForm_ = form;
  form->SetMainForm(true);
}

void TApplication::Run(int showCommand) {
  if (mainForm_) {
    if (showCommand == SW_SHOWMINNOACTIVE) {
      window_.Show(SW_SHOWMINNOACTIVE);
    } else {
      window_.Show(SW_SHOWNOACTIVATE);
      mainForm_->Show(showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    }
  }
  do HandleMessage();
  while (!terminated_);
}

void TApplication::HandleMessage() {
  // The second guard, beside the one in every window procedure: it covers what runs here outside
  // any window procedure, the forms' keyboard handling before a key is dispatched (Tab may create
  // a window, Enter sends a click), so that its exception is shown like one from a handler.
  try {
    MSG message;
    // A flag set while a sent message was handled (log-off) must not wait for one more message.
    if (!ProcessMessage(message) && !terminated_) WaitMessage();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

bool TApplication::ProcessMessage(MSG& message) {
  if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return false;
  if (message.message == WM_QUIT)
    terminated_ = true;
  else if (!IsPreProcessed(message)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return true;
}

void TApplication::ProcessMessages() {
  MSG message;
  while (ProcessMessage(message)) {
  }
}

// The keyboard handling of the forms: Tab moves the focus, Enter presses the focused button.
bool TApplication::IsPreProcessed(const MSG& message) {
  if (message.message != WM_KEYDOWN) return false;
  TWinControl* control = TWinControl::FromHandle(message.hwnd);
  if (!control) return false;
  while (control->Parent()) control = control->Parent();
  auto* form = dynamic_cast<TForm*>(control);
  return form && form->DialogKey(message);
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::Minimize() {
  if (mainForm_) ShowWindow(mainForm_->Handle(), SW_HIDE);
  window_.Show(SW_MINIMIZE);
}

void TApplication::Restore() {
  window_.Show(SW_RESTORE);
  if (mainForm_) {
    ShowWindow(mainForm_->Handle(), SW_SHOW);
    SetForegroundWindow(mainForm_->Handle());
    SetActiveWindow(mainForm_->Handle());
  }
}

void TApplication::HandleException(const std::exception_ptr& error) noexcept {
  try {
    app::ShowExceptionBox(Handle(), DescribeException(error).message, title_);
  } catch (...) {
    // Nothing is left to show it with.
  }
}

void TApplication::DestroyForms() {
  if (mainForm_) mainForm_->SetMainForm(false);
  mainForm_ = nullptr;
  DestroyComponents();
}
