/*
 * Keeps a control's place, caption and enabled state and reports real changes through overridable
 * hooks. Each setter returns early on an equal value, stores the new one and then calls its hook,
 * which by default repaints the control's area on the parent.
 */
#include "forms/Control.h"

#include "description/Exceptions.h"
#include "forms/WinControl.h"

TControl::~TControl() {
  if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) parent_->RemoveControl(this);
  // Set before InsertControl, so the new parent finds the link already in place.
  parent_ = parent;
  if (parent_) parent_->InsertControl(this);
}

TFont* TControl::FindFont() const { return parent_ ? parent_->FontForControls() : nullptr; }

TFont& TControl::Font() const {
  TFont* font = FindFont();
  if (!font) throw EReadError("Steuerelement " + Name() + " geh\xF6rt zu keinem Formular");
  return *font;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  const RECT bounds = {left, top, left + width, top + height};
  if (EqualRect(&bounds, &bounds_)) return;
  // Invalidates the old rectangle while bounds_ still holds it; the default BoundsChanged then
  // does the new one. Without this call a moved label would leave its image behind.
  InvalidateOnParent();
  bounds_ = bounds;
  BoundsChanged();
}

void TControl::Scale(int multiplier, int divisor) {
  SetBounds(MulDiv(Left(), multiplier, divisor), MulDiv(Top(), multiplier, divisor),
            MulDiv(Width(), multiplier, divisor), MulDiv(Height(), multiplier, divisor));
}

void TControl::SetCaption(const std::string& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  CaptionChanged();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  EnabledChanged();
}

void TControl::BoundsChanged() { InvalidateOnParent(); }
void TControl::CaptionChanged() { InvalidateOnParent(); }
void TControl::EnabledChanged() { InvalidateOnParent(); }

void TControl::InvalidateOnParent() {
  if (parent_ && parent_->HandleAllocated()) InvalidateRect(parent_->Handle(), &bounds_, TRUE);
}
