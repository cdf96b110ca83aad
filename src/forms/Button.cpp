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

void TButton::Notified(WORD code) {
  if (code == BN_CLICKED) Click();
}

bool TButton::ReadProperty(const forms::Property& property, const forms::ReadContext& context) {
  if (property.name != "OnClick") return TWinControl::ReadProperty(property, context);
  OnClick = context.Method(forms::IdentifierOf(property));
  return true;
}
