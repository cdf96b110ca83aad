/*
 * Makes the GDI font on demand and keeps its handle until Changed or the destructor deletes it. A
 * property set after that first use shows only once Changed is called.
 */
#include "forms/Font.h"

#include "description/Exceptions.h"

TFont::~TFont() { Changed(); }

HFONT TFont::Handle() {
  if (!handle_) {
    handle_ = CreateFontA(Height, 0, 0, 0, (Style & fsBold) ? FW_BOLD : FW_NORMAL, (Style & fsItalic) != 0,
                          (Style & fsUnderline) != 0, (Style & fsStrikeOut) != 0,
                          static_cast<DWORD>(Charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                          DEFAULT_PITCH | FF_DONTCARE, Name.c_str());
    if (!handle_) throw EOutOfResources("Schriftart " + Name + " kann nicht erzeugt werden");
  }
  return handle_;
}

int TFont::MeasuredHeight() {
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, Handle());
  SIZE size = {};
  GetTextExtentPoint32A(screen, "0", 1, &size);
  // The font leaves the screen's context here, because a font still selected into one cannot be
  // deleted.
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return size.cy;
}

void TFont::Changed() {
  if (handle_) DeleteObject(handle_);
  handle_ = nullptr;
}
