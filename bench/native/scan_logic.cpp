// The minute scan's own logic, natively: schedule::RunMinuteScan over 1,000, 10,000 and 100,000
// entries of which none matches, held in a vector, with the clock read (localtime_r) and rendered
// anew for every entry as the program does. No list box and no Wine: what the scan itself costs.
//
// Prints one line per size:
//   logic <entries> ms <median of 7> us_per_entry <..> per_entry_vs_first <per entry / the same at 1,000>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "schedule/ClockText.h"
#include "schedule/MinuteScan.h"

namespace {

std::vector<std::string> entries;
int pulses = 0;

// 24 hours with the leading zero, as under HH:mm:ss.
const schedule::TimeSettings settings = {':', "", "", "hh:mm:ss"};

schedule::ClockReading LocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_hour, local.tm_min, local.tm_sec};
}

const schedule::ScanSeams scan = {
    [] { return static_cast<int>(entries.size()); },
    [](int index) { return entries.at(static_cast<std::size_t>(index)); },
    [] { return schedule::RenderClockText(settings, LocalTime()); },
    [] { ++pulses; },
    schedule::PrefixUnit::Bytes,
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  const int hourAway = (LocalTime().hour + 12) % 24;  // entries twelve hours from now never match
  double firstPerEntry = 0;
  for (const int size : {1000, 10000, 100000}) {
    while (static_cast<int>(entries.size()) < size) {
      char text[8];
      std::snprintf(text, sizeof text, "%02d:%02d", hourAway, static_cast<int>(entries.size() % 60));
      entries.emplace_back(text);
    }
    std::vector<double> times;
    for (int run = 0; run < 7; ++run) {
      const auto before = std::chrono::steady_clock::now();
      schedule::RunMinuteScan(scan);
      times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
    }
    const double ms = Median(times), perEntry = ms * 1000.0 / size;
    if (firstPerEntry == 0) firstPerEntry = perEntry;
    std::printf("logic %d ms %.3f us_per_entry %.4f per_entry_vs_first %.3f\n", size, ms, perEntry,
                perEntry / firstPerEntry);
  }
  std::printf("pulses %d\n", pulses);
  return 0;
}
