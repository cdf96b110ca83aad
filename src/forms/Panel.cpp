/*
 * Paints a container whose raised edge is light at the left and top and dark at the right and
 * bottom, then draws its windowless children on top.
 */
#include "forms/Panel.h"

namespace {

void Line(HDC dc, int color, int x1, int y1, int x2, int y2) {
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(color));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  // A pen still selected into a device context must not be deleted, so the old one goes back
  // first.
  SelectObject(dc, old);
  DeleteObject(pen);
}

}  // namespace

const forms::WindowClass& TPanel::Class() const {
  static const forms::WindowClass panelClass = {
      "TPanel", nullptr, CS_HREDRAW | CS_VREDRAW, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1))};
  return panelClass;
}

LRESULT TPanel::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Handle(), &paint);
    RECT client;
    GetClientRect(Handle(), &client);
    const int right = client.right - 1, bottom = client.bottom - 1;
    Line(dc, COLOR_BTNHIGHLIGHT, 0, bottom, 0, 0);
    Line(dc, COLOR_BTNHIGHLIGHT, 0, 0, right, 0);
    Line(dc, COLOR_BTNSHADOW, right, 0, right, bottom);
    // LineTo leaves out its end point, so the line runs to -1 to reach pixel 0. In a client area
    // 100 wide it covers x from 99 down to 0.
    Line(dc, COLOR_BTNSHADOW, right, bottom, -1, bottom);
    PaintControls(dc);
    EndPaint(Handle(), &paint);
    return 0;
  }
  return TWinControl::WndProc(message, wParam, lParam);
}
