#pragma once
// TControl: a component with a place on a parent, a caption and an enabled state. A control
// without a window of its own (TLabel) is painted by its parent.

#include <windows.h>

#include <string>

#include "forms/Component.h"

class TWinControl;
class TFont;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* owner) : TComponent(owner) {}
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* parent);
  // The font that comes down the parent chain from the form; EReadError without a form.
  TFont& Font() const;
  TFont* FindFont() const;  // null without a form

  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.right - bounds_.left; }
  int Height() const { return bounds_.bottom - bounds_.top; }
  const RECT& BoundsRect() const { return bounds_; }
  void SetBounds(int left, int top, int width, int height);
  // Scales place and size by multiplier / divisor, as a form does when its font measures other
  // than designed.
  void Scale(int multiplier, int divisor);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled);


  virtual bool IsWindowed() const { return false; }
  virtual void PaintOn(HDC) {}  // for controls painted by their parent
  void InvalidateOnParent();

 protected:
  virtual void BoundsChanged();
  virtual void CaptionChanged();
  virtual void EnabledChanged();

 private:
  TWinControl* parent_ = nullptr;
  RECT bounds_ = {};
  std::string caption_;
  bool enabled_ = true;
};
