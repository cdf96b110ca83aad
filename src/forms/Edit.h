#pragma once
// TEdit: the system's single-line edit box, without a length limit of its own. Tab or Shift+Tab
// into it from another control selects the whole text, so typing replaces it. Every other way in
// leaves caret and selection to the system: a click places the caret, and the focus that comes back
// on activation, on restore or after a message box finds them as they were.

#include <string>

#include "forms/WinControl.h"

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* owner) : TWinControl(owner) { TabStop = true; }

  std::string Text() const;
  void SetText(const std::string& text) { SetCaption(text); }

  void EnteredByTab() override;

 protected:
  const forms::WindowClass& Class() const override;
  void CreateParams(Creation& creation) const override;
  void HandleCreated() override;
};
