#pragma once
// The form's font, shared by every control on it.

#include <windows.h>

#include <string>

#include "description/FormModel.h"

class TFont {
 public:
  TFont() = default;
  ~TFont();
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;

  std::string Name = "Tahoma";
  int Height = -11;  // negative: the character height in pixels
  int Charset = DEFAULT_CHARSET;
  int Color = COLOR_WINDOWTEXT;  // a system colour index
  enum : unsigned {
    fsBold = description::fsBold,
    fsItalic = description::fsItalic,
    fsUnderline = description::fsUnderline,
    fsStrikeOut = description::fsStrikeOut
  };
  unsigned Style = 0;  // a set of the flags above

  HFONT Handle();        // made on first use, after the properties are set
  int MeasuredHeight();  // the height of the digit "0" on the screen
  void Changed();        // drops the handle so the next use makes it anew

 private:
  HFONT handle_ = nullptr;
};
