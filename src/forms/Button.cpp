#include "forms/Button.h"

#include "forms/FormReader.h"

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

bool TButton::ReadProperty(const description::Property& property, const forms::ReadContext& context) {
  using description::Property, forms::ReadContext;
  static const forms::PropertySetter<TButton> properties[] = {
      {"OnClick",
       [](TButton& b, const Property& p, const ReadContext& c) { b.OnClick = c.Method(forms::IdentifierOf(p)); }},
  };
  return forms::SetProperty(properties, *this, property, context) || TWinControl::ReadProperty(property, context);
}
