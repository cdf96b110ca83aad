/*
 * Puts together the texts for exceptions. The display text and the last-chance report each decide
 * on their own whether to add a full stop, and both reports write the address through Hex.
 */
#include "text/ExceptionText.h"

#include <cstdint>
#include <cstdio>

namespace text {
namespace {

std::string Hex(const void* address) {
  char text[32];
  // Pads to eight digits; a larger 64-bit address takes up to sixteen, which the buffer holds.
  std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
  return text;
}

}  // namespace

std::string ExceptionDisplayText(const std::string& message, bool (*isLeadByte)(unsigned char)) {
  if (message.empty()) return message;
  std::size_t last = 0;
  // Walks from the start, since a trail byte seen from the end may look like a character of its
  // own.
  for (std::size_t at = 0; at < message.size();) {
    last = at;
    const bool doubleByte = isLeadByte(static_cast<unsigned char>(message[at])) && at + 1 < message.size();
    at += doubleByte ? 2 : 1;
  }
  return static_cast<unsigned char>(message[last]) > '.' ? message + "." : message;
}

std::string LastChanceText(const std::string& className, const std::string& moduleName, const void* address,
                           const std::string& message) {
  const bool stop = !message.empty() && message.back() != '.';
  return "Exception " + className + " in Modul " + moduleName + " bei " + Hex(address) + ".\n" + message +
         (stop ? "." : "");
}

std::string RuntimeErrorText(int error, const void* address) {
  return "Runtime error " + std::to_string(error) + " at " + Hex(address);
}

}  // namespace text
