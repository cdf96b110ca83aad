/*
 * Ties a control's properties to its window and keeps two lists of children: all of them in
 * insertion order, and the windowed ones in tab order. Properties can be set before the window
 * exists; they are stored then and read when HandleNeeded creates it, while later changes are sent
 * to the window directly. Notifications go down to the child they came from, and focus changes go
 * up through the parents.
 */
#include "forms/WinControl.h"

#include <algorithm>

#include "forms/Font.h"

TWinControl::~TWinControl() {
  // Destroying a window destroys its child windows too. Their objects live on, with their handles
  // cleared by WM_NCDESTROY.
  DestroyHandle();
  for (TControl* control : controls_) control->SetParent(nullptr);
}

TWinControl* TWinControl::FromHandle(HWND handle) { return dynamic_cast<TWinControl*>(Window::FromHandle(handle)); }

void TWinControl::HandleNeeded() {
  if (HandleAllocated()) return;
  if (Parent()) Parent()->HandleNeeded();
  Creation creation;
  creation.style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | (TabStop ? WS_TABSTOP : 0) | (Enabled() ? 0 : WS_DISABLED);
  creation.text = Caption().c_str();
  creation.x = Left();
  creation.y = Top();
  creation.width = Width();
  creation.height = Height();
  creation.parent = Parent() ? Parent()->Handle() : nullptr;
  // Called after the common values are filled in, so that a class can add its own style bits to
  // them.
  CreateParams(creation);
  CreateHandle(Class(), creation);
  HandleCreated();
  for (TControl* control : controls_)
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) windowed->HandleNeeded();
}

void TWinControl::CreateParams(Creation&) const {}

void TWinControl::HandleCreated() {
  if (TFont* font = FindFont()) SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font->Handle()), FALSE);
}

int TWinControl::TabOrder() const {
  if (!Parent()) return -1;
  const auto& list = Parent()->tabList_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int order) {
  if (!Parent()) return;
  auto& list = Parent()->tabList_;
  // The control is taken out before clamping, so the limit is the number of its siblings. In [A,
  // B, C], moving A to 5 leaves [B, C], clamps to 2 and gives [B, C, A]. The control must already
  // be in the list, where InsertControl puts it.
  list.erase(std::find(list.begin(), list.end(), this));
  order = std::clamp(order, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + order, this);
}

void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    // A new control takes the last tab place until SetTabOrder moves it.
    tabList_.push_back(windowed);
    if (HandleAllocated()) windowed->HandleNeeded();
  }
  // The analyser takes the cast's null case for a null argument; the one caller passes itself.
  control->InvalidateOnParent();  // NOLINT(clang-analyzer-core.CallAndMessage)
}

void TWinControl::RemoveControl(TControl* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), control), tabList_.end());
}

// GetFocus may return null, which would equal the null handle of a control without a window; hence
// the first test.
bool TWinControl::Focused() const { return HandleAllocated() && GetFocus() == Handle(); }

bool TWinControl::CanFocus() const {
  // A control or parent whose window doesn't exist yet is judged by Enabled alone.
  for (const TWinControl* control = this; control; control = control->Parent())
    if (!control->Enabled() || (control->HandleAllocated() && !IsWindowVisible(control->Handle()))) return false;
  return true;
}

void TWinControl::SetFocus() {
  HandleNeeded();
  ::SetFocus(Handle());
}

LRESULT TWinControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // lParam is the sending control's window, and 0 for menus and accelerators. Senders without
      // an object of ours fall through to the default handling.
      if (lParam) {
        if (TWinControl* child = FromHandle(reinterpret_cast<HWND>(lParam))) {
          child->Notified(HIWORD(wParam));
          return 0;
        }
      }
      break;
    case WM_SETFOCUS:
      // The message still goes on to the default handling, since the system's own controls react
      // to gaining the focus.
      if (Parent()) Parent()->ControlFocused(this);
      break;
  }
  return DefaultHandler(message, wParam, lParam);
}

void TWinControl::PaintControls(HDC dc) {
  for (TControl* control : controls_)
    if (!control->IsWindowed()) control->PaintOn(dc);
}

void TWinControl::BoundsChanged() {
  if (HandleAllocated())
    SetWindowPos(Handle(), nullptr, Left(), Top(), Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::CaptionChanged() {
  if (HandleAllocated()) SetWindowTextA(Handle(), Caption().c_str());
}

void TWinControl::EnabledChanged() {
  if (!HandleAllocated()) return;
  // Asked before EnableWindow, because disabling can take the focus away and the answer would then
  // be lost.
  const bool hadFocus = Focused();
  EnableWindow(Handle(), Enabled());
  // A disabled window can't keep the focus: it goes to the form itself, not to another control.
  if (!Enabled() && hadFocus) FocusedControlDisabled(this);
}
