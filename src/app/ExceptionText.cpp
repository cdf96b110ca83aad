/*
 * Walks the message from its start, because only that tells lead bytes from trail bytes, and
 * appends "." by the last character: "Fehler" gains one, "Fehler!" doesn't ('!' is 0x21).
 */
#include "app/ExceptionText.h"

namespace app {

std::string ExceptionDisplayText(const std::string& message, bool (*isLeadByte)(unsigned char)) {
  if (message.empty()) return message;
  std::size_t last = 0;
  for (std::size_t at = 0; at < message.size();) {
    last = at;
    const bool doubleByte = isLeadByte(static_cast<unsigned char>(message[at])) && at + 1 < message.size();
    at += doubleByte ? 2 : 1;
  }
  return static_cast<unsigned char>(message[last]) > '.' ? message + "." : message;
}

}  // namespace app
