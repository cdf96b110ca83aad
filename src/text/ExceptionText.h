#pragma once
// The texts shown for an exception: the exception display's, and the two reports of one that
// escapes before the message loop runs.

#include <string>

namespace text {

// A message that is not empty and whose last character is above "." (0x2E) gets a full stop. For a
// double-byte last character its lead byte decides.
std::string ExceptionDisplayText(const std::string& message, bool (*isLeadByte)(unsigned char));

// The last-chance report: "Exception EOutOfResources in Modul morvane.exe bei 0001A2B4.\nNicht
// genügend Timer verfügbar." Its full stop has a rule of its own: it follows every message that is
// not empty and does not already end in ".", so also one that ends in ")" or "!".
std::string LastChanceText(const std::string& className, const std::string& moduleName, const void* address,
                           const std::string& message);
// "Runtime error 217 at 0040A1B2"
std::string RuntimeErrorText(int error, const void* address);

}  // namespace text
