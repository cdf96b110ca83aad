// The minute scan as the program runs it: the real main form built from its description, the real
// list box, MainForm->TimerTimer timed with QueryPerformanceCounter over 1,000, 10,000 and 100,000
// entries of which none matches. The same scan over the same entries held in a plain vector
// (schedule::RunMinuteScan with the real clock text) shows what the list box reads cost.
//
// Prints one line per size:
//   scan <entries> list_ms <median> list_min_ms <min> list_us_per_entry <..> vector_ms <median>
//        vector_us_per_entry <..> per_entry_vs_first <list per entry / the same at 1,000>
// and what one Add costs the list box: into the visible list, and with its redrawing held off
// (WM_SETREDRAW), which is how the bench fills the list; the scan itself runs on the visible list.
// Last, how far GetTickCount moves when it moves (the step that a hold's length can differ by),
// read back to back, and with a PeekMessage between the readings as Delay's dispatch passes do:
//   tick_step[_peek]_common_ms <most frequent step> ..._max_ms <largest> ..._steps <steps in 1 s>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Clock.h"
#include "app/Application.h"
#include "schedule/MinuteScan.h"
#include "schedule/RegionalSettings.h"
#include "ui/MainForm_Unit.h"

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Times of day that look like entries but never equal the clock prefix: twelve hours away from now.
std::string NonMatchingEntry(int index) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", (now.wHour + 12) % 24, index % 60);
  return text;
}

std::vector<std::string> vectorList;
int pulses = 0;

const schedule::ScanSeams vectorScan = {
    [] { return static_cast<int>(vectorList.size()); },
    [](int index) { return vectorList.at(static_cast<std::size_t>(index)); },
    [] { return schedule::CurrentClockText(); },
    [] { ++pulses; },
    schedule::PrefixUnit::Bytes,
};

void TickCounterSteps(bool peek) {
  std::map<DWORD, int> steps;
  DWORD last = GetTickCount();
  const DWORD start = last;
  for (;;) {
    MSG message;
    if (peek) PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    const DWORD now = GetTickCount();
    if (now != last) {
      ++steps[now - last];
      last = now;
    }
    if (now - start >= 1000) break;
  }
  DWORD common = 0, largest = 0;
  int seen = 0, total = 0;
  for (const auto& step : steps) {
    if (step.second > seen) common = step.first, seen = step.second;
    largest = std::max(largest, step.first);
    total += step.second;
  }
  const char* name = peek ? "tick_step_peek" : "tick_step";
  std::printf("%s_common_ms %lu %s_max_ms %lu %s_steps %d\n", name, static_cast<unsigned long>(common), name,
              static_cast<unsigned long>(largest), name, total);
}

}  // namespace

int main() {
  setvbuf(stdout, nullptr, _IONBF, 0);
  SetThreadLocale(LOCALE_USER_DEFAULT);
  schedule::LoadRegionalSettings();
  new TApplication;
  Application->CreateForm(MainForm);
  MainForm->Show(SW_SHOWNORMAL);
  Application->ProcessMessages();

  HWND list = MainForm->TimeListBox->Handle();
  auto add = [](int count) {
    const double before = NowMs();
    for (int i = 0; i < count; ++i) {
      const std::string entry = NonMatchingEntry(static_cast<int>(vectorList.size()));
      MainForm->TimeListBox->Items->Add(entry);
      vectorList.push_back(entry);
    }
    return (NowMs() - before) * 1000.0 / count;
  };
  const int visibleAdds = 200;
  const double visibleAddUs = add(visibleAdds);
  Application->ProcessMessages();

  const int sizes[] = {1000, 10000, 100000};
  const int runs = 7;
  double firstPerEntry = 0, quietAddUs = 0;
  for (const int size : sizes) {
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    quietAddUs = add(size - MainForm->TimeListBox->Items->Count());
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    Application->ProcessMessages();

    std::vector<double> listTimes, vectorTimes;
    for (int run = 0; run < runs; ++run) {
      double before = NowMs();
      MainForm->TimerTimer(nullptr);
      listTimes.push_back(NowMs() - before);
      before = NowMs();
      schedule::RunMinuteScan(vectorScan);
      vectorTimes.push_back(NowMs() - before);
    }
    const double listMs = Median(listTimes), vectorMs = Median(vectorTimes);
    const double perEntry = listMs * 1000.0 / size;
    if (firstPerEntry == 0) firstPerEntry = perEntry;
    std::printf("scan %d list_ms %.3f list_min_ms %.3f list_us_per_entry %.4f vector_ms %.3f vector_us_per_entry %.4f "
                "per_entry_vs_first %.3f\n",
                size, listMs, *std::min_element(listTimes.begin(), listTimes.end()), perEntry, vectorMs,
                vectorMs * 1000.0 / size, perEntry / firstPerEntry);
  }
  std::printf("add_visible_us %.1f add_quiet_us %.2f\n", visibleAddUs, quietAddUs);
  std::printf("pulses %d entries %d\n", pulses, MainForm->TimeListBox->Items->Count());
  TickCounterSteps(false);
  TickCounterSteps(true);
  delete Application;  // the main form with its controls and timer
  return 0;
}
