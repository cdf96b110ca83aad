/*
 * Wraps the system's edit box: it sets the styles, fits the height to the font once the window
 * exists, and reads the text back. Until then Text gives the stored caption.
 */
#include "forms/Edit.h"

#include "forms/Font.h"

const forms::WindowClass& TEdit::Class() const {
  static const forms::WindowClass editClass = {"TEdit", "EDIT"};
  return editClass;
}

void TEdit::CreateParams(Creation& creation) const {
  creation.style |= ES_AUTOHSCROLL;
  creation.exStyle |= WS_EX_CLIENTEDGE;
}

void TEdit::HandleCreated() {
  TWinControl::HandleCreated();
  SendMessageA(Handle(), EM_LIMITTEXT, 0, 0);  // 0: as long as the system allows
  // The height follows the font: the text's height, its margins and the sunken edge.
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, Font().Handle());
  TEXTMETRICA metrics = {};
  GetTextMetricsA(screen, &metrics);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  // Replaces the described height: a tmHeight of 13 and a 1-pixel border give 13 + 8 = 21.
  SetBounds(Left(), Top(), Width(), metrics.tmHeight + 8 * GetSystemMetrics(SM_CYBORDER));
}

std::string TEdit::Text() const {
  if (!HandleAllocated()) return Caption();
  const LRESULT length = SendMessageA(Handle(), WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) return {};
  // WM_GETTEXT also writes a terminator, hence the extra byte; its result does not count it, so
  // the resize cuts it off.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const LRESULT copied = SendMessageA(Handle(), WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
  text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

void TEdit::EnteredByTab() { SendMessageA(Handle(), EM_SETSEL, 0, -1); }
