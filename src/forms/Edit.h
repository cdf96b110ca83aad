#pragma once
// TEdit: the system's single-line edit box, without a length limit of its own. Focus from the
// keyboard selects the whole text, so typing replaces it; a mouse click places the caret instead.

#include <string>

#include "forms/WinControl.h"

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner) : TWinControl(owner) { TabStop = true; }

  std::string Text() const;
  void SetText(const std::string& text) { SetCaption(text); }

  bool ReadProperty(const forms::Property& property, const forms::ReadContext& context) override;

 protected:
  const forms::WindowClass& Class() const override;
  void CreateParams(Creation& creation) const override;
  void HandleCreated() override;
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
