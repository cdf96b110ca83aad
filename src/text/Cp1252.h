#pragma once
// The program's own texts (captions, exception messages) are bytes of code page 1252, shared with
// the Windows program; GTK shows UTF-8.

#include <string>

namespace text {

// Every byte becomes its character of code page 1252. The five bytes that the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number, as
// Windows converts them.
std::string Cp1252ToUtf8(const std::string& text);

}  // namespace text
