#include "forms/Button.h"


const forms::WindowClass& TButton::Class() const {
  static const forms::WindowClass buttonClass = {"TButton", "BUTTON"};
  return buttonClass;
}

void TButton::CreateParams(Creation& creation) const { creation.style |= BS_PUSHBUTTON; }

void TButton::Click() {
  if (OnClick) OnClick(this);
}

bool TButton::DialogKeyDown(WPARAM key) {
  if (key != VK_RETURN) return false;
  // Through the parent's window procedure, as a click arrives: the handler runs guarded.
  SendMessageA(GetParent(Handle()), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(Handle()));
  return true;
}

void TButton::Notified(WORD code) {
  if (code == BN_CLICKED) Click();
}
