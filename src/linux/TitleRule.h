#pragma once
// The application title from the program's file name, with the Windows program's rule: cut at the
// first full stop, every character after the first in lower case. File names here are UTF-8.

#include <string>

namespace desktop {

std::string TitleOfProgramFile(const std::string& fileName);

}  // namespace desktop
