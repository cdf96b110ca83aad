#pragma once
// TPanel: a container with a raised bevel one pixel wide, in the button face colour.

#include "forms/WinControl.h"

class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner) : TWinControl(owner) {}

 protected:
  const forms::WindowClass& Class() const override;
  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
