#pragma once
// The text that the exception display shows for a message.

#include <string>

namespace app {

// A message that is not empty and whose last character is above "." (0x2E) gets a full stop. For a
// double-byte last character its lead byte decides.
std::string ExceptionDisplayText(const std::string& message, bool (*isLeadByte)(unsigned char));

}  // namespace app
