#pragma once
// The minute scan: once per tick, one click pulse for every time entry equal to the clock prefix.

#include <functional>
#include <string>

#include "schedule/ClockText.h"

namespace schedule {

// What the scan reads and does. Each is called afresh every time, since the list may change
// under the scan while a pulse holds the button and messages are dispatched. Each carries what it
// needs with it, as a capture.
struct ScanSeams {
  std::function<int()> entryCount;
  std::function<std::string(int index)> entryText;  // throws when the index is no longer an entry
  std::function<std::string()> clockText;  // reads the clock once, renders it with the current settings
  std::function<void()> clickPulse;
  PrefixUnit prefixUnit;  // what the clock prefix's five count: the platform's text encoding decides
};

// The count is read once; every entry is compared with a clock reading of its own, taken after its
// text. A failed read ends the scan by its exception.
void RunMinuteScan(const ScanSeams& seams);

}  // namespace schedule
