#pragma once
// TButton: the system's push button. A click, Space or Enter while focused raises OnClick.

#include "description/Events.h"
#include "forms/WinControl.h"

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner) : TWinControl(owner) { TabStop = true; }

  TNotifyEvent OnClick;
  void Click();

  bool DialogKeyDown(WPARAM key) override;  // Enter presses the button

 protected:
  const forms::WindowClass& Class() const override;
  void CreateParams(Creation& creation) const override;
  void Notified(WORD code) override;
};
