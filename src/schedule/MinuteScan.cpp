/*
 * Clicks once for each entry whose bytes equal the clock prefix: at 9:05:07 without leading zero
 * that is "9:05:".
 */
#include "schedule/MinuteScan.h"

#include "schedule/ClockText.h"

namespace schedule {

void RunMinuteScan(const ScanSeams& seams) {
  const int count = seams.entryCount();
  for (int index = 0; index < count; ++index) {
    const std::string entry = seams.entryText(index);
    if (entry == ClockPrefix(seams.clockText(), seams.prefixUnit)) seams.clickPulse();
  }
}

}  // namespace schedule
