/*
 * Measures and paints a caption with one shared set of text flags, so that the size found for a
 * label is the size its text takes when drawn.
 */
#include "forms/Label.h"

#include "forms/Font.h"

namespace {
constexpr UINT textFormat = DT_LEFT | DT_EXPANDTABS | DT_SINGLELINE | DT_NOCLIP;
}

void TLabel::AdjustSize() {
  // Without a font there is nothing to measure with, so the bounds stay as they are.
  if (!AutoSize || !FindFont()) return;
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, Font().Handle());
  RECT extent = {0, 0, 0, 0};
  // DT_CALCRECT draws nothing and only widens the rectangle to the text.
  DrawTextA(screen, Caption().c_str(), -1, &extent, textFormat | DT_CALCRECT);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  SetBounds(Left(), Top(), extent.right, extent.bottom);
}

void TLabel::CaptionChanged() {
  AdjustSize();
  TControl::CaptionChanged();
}

void TLabel::PaintOn(HDC dc) {
  RECT bounds = BoundsRect();
  HGDIOBJ old = SelectObject(dc, Font().Handle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(Enabled() ? Font().Color : COLOR_GRAYTEXT));
  DrawTextA(dc, Caption().c_str(), -1, &bounds, textFormat);
  SelectObject(dc, old);
}
