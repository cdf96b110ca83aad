#pragma once
// TLabel: a text without a window of its own, painted by its parent. With AutoSize its size
// follows its caption in the form's font.

#include "forms/Control.h"

class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner) : TControl(owner) {}

  bool AutoSize = true;
  void AdjustSize();
  void PaintOn(HDC dc) override;

 protected:
  void CaptionChanged() override;
};
