// Re-entry during the hold of a click pulse, and exception boxes left open while the schedule runs.
// The pulses are real: they reach a recorder window under the pointer. Handlers meant to run in the
// middle of a scan are posted before the tick, so that the first dispatch pass of the first hold
// runs them.

#include "Desktop.h"
#include "forms/Exceptions.h"

namespace reliability {
namespace {

constexpr char M[] = "07:30";  // the clock prefix at the pinned 07:30:15

class Hold : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    ASSERT_TRUE(recorder.Ready()) << "the pointer is not over the recorder window";
  }
  PulseRecorder recorder;
};

// What the scan saw, noted at every reading of the clock: one per entry compared.
struct Reading {
  bool timerEnabled;
  bool terminated;
};
std::vector<Reading> readings;
schedule::ClockReading NotingClock() {
  readings.push_back({MainForm->Timer->Enabled(), Application->Terminated()});
  return {7, 30, 15};
}

TEST_F(Hold, StopDuringAHoldLetsTheScanPulseItsRemainingMatches) {
  for (int i = 0; i < 3; ++i) AddEntry(M);
  Click(MainForm->StartButton);
  readings.clear();
  schedule::Calls().localTime = &NotingClock;
  BoxWatcher boxes;
  PostClick(MainForm->StopButton);
  Tick();
  EXPECT_TRUE(boxes.Texts().empty());
  ASSERT_EQ(readings.size(), 3u);
  EXPECT_TRUE(readings[0].timerEnabled);
  EXPECT_FALSE(readings[1].timerEnabled) << "Stop did not run during the first hold";
  EXPECT_FALSE(readings[2].timerEnabled);
  EXPECT_TRUE(recorder.WaitForPulses(3, 3000));
  EXPECT_EQ(recorder.Events(), "DUDUDU");
  EXPECT_TRUE(MainForm->StartButton->Enabled());
  EXPECT_FALSE(MainForm->StopButton->Enabled());
}

TEST_F(Hold, AnEntryAddedDuringAHoldWaitsForTheNextScan) {
  AddEntry(M);  // the edit box still holds the matching text
  BoxWatcher boxes;
  PostClick(MainForm->AddButton);
  Tick();
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_EQ(Entries(), (std::vector<std::string>{M, M}));
  EXPECT_EQ(ClockReadings(), 1) << "the entry added during the hold was compared";
  EXPECT_TRUE(recorder.WaitForPulses(1, 3000));
  EXPECT_EQ(recorder.Events(), "DU");

  Tick();
  EXPECT_EQ(ClockReadings(), 3);
  EXPECT_TRUE(recorder.WaitForPulses(3, 3000));
  EXPECT_EQ(recorder.Events(), "DUDUDU");
}

TEST_F(Hold, DeletingAnEarlierEntryDuringAHoldSkipsOneAndEndsPastTheEnd) {
  for (const char* text : {"xx", M, M, M}) AddEntry(text);
  Select(0);
  PostClick(MainForm->DelButton);
  {
    BoxWatcher boxes;
    Tick();
    // Index 1 fires and its hold removes "xx"; index 2 now holds what was the fourth entry, the
    // third is never compared, and index 3 is past the end.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Listenindex \xFC" "berschreitet das Maximum (3)"});
  }
  EXPECT_EQ(ClockReadings(), 3);
  EXPECT_TRUE(recorder.WaitForPulses(2, 3000));
  EXPECT_EQ(recorder.Events(), "DUDU");
  EXPECT_EQ(Entries(), (std::vector<std::string>{M, M, M}));
  EXPECT_EQ(MainForm->TimeListBox->ItemIndex(), -1);

  // The next tick scans the three that are left.
  BoxWatcher boxes;
  Tick();
  EXPECT_TRUE(boxes.Texts().empty());
  EXPECT_TRUE(recorder.WaitForPulses(5, 3000));
  EXPECT_EQ(recorder.Events(), "DUDUDUDUDU");
}

TEST_F(Hold, ClosingDuringAHoldEndsTheLoopOnlyAfterTheScanWithAllItsPulses) {
  for (int i = 0; i < 3; ++i) AddEntry(M);
  MainForm->Timer->SetInterval(1000);
  Click(MainForm->StartButton);
  readings.clear();
  schedule::Calls().localTime = &NotingClock;
  const HWND form = MainForm->Handle();
  recorder.OnPress([form](int presses) {
    if (presses == 1) PostMessageA(form, WM_CLOSE, 0, 0);  // the user closes the window during the hold
  });
  // Should the close never take effect, a quit message of the test's own ends the loop.
  const DWORD mainThread = GetCurrentThreadId();
  std::atomic<bool> returned{false}, forced{false};
  std::thread watchdog([&] {
    for (int i = 0; i < 200 && !returned; ++i) Sleep(100);
    if (!returned) {
      forced = true;
      PostThreadMessageA(mainThread, WM_QUIT, 0, 0);
    }
  });
  BoxWatcher boxes;
  Application->Run(SW_SHOWNORMAL);
  returned = true;
  const bool visibleAtTheEnd = IsWindowVisible(form) != FALSE;
  watchdog.join();

  EXPECT_FALSE(forced) << "the message loop did not end after WM_CLOSE";
  EXPECT_TRUE(boxes.Texts().empty());

  ASSERT_EQ(readings.size(), 3u) << "the loop ended before the scan had compared every entry";
  EXPECT_FALSE(readings[0].terminated);
  EXPECT_TRUE(readings[1].terminated) << "WM_QUIT was not removed during the first hold";
  EXPECT_TRUE(readings[2].terminated);
  EXPECT_TRUE(recorder.WaitForPulses(3, 3000));
  EXPECT_EQ(recorder.Events(), "DUDUDU");
  EXPECT_TRUE(visibleAtTheEnd) << "the window went before the halt";
  EXPECT_TRUE(MainForm->Timer->Enabled());
}

// Scans throw on the first and the third tick and fire their one entry on all others.
std::atomic<int> scans{0};
schedule::ClockReading FailingClock() {
  const int scan = ++scans;
  if (scan == 1 || scan == 3) throw Exception("scan " + std::to_string(scan) + " failed");
  return {7, 30, 15};
}

TEST_F(Hold, ExceptionBoxesStayOpenAcrossTicksStackAndTheScheduleGoesOn) {
  AddEntry(M);
  MainForm->Timer->SetInterval(200);
  scans = 0;
  schedule::Calls().localTime = &FailingClock;
  BoxWatcher boxes(BoxWatcher::KeepOpen);
  Click(MainForm->StartButton);

  // The main thread spends the test inside the boxes' modal loops; this thread looks and dismisses.
  struct Observed {
    bool firstOpen = false, secondOpen = false, stacked = false;
    bool formDisabled = false, firstDisabledUnderSecond = false, firstEnabledAfterSecond = false;
    int pulsesWhileOpen = 0;
  } seen;
  std::atomic<bool> finished{false};
  std::thread user([&] {
    const HWND form = MainForm->Handle();
    seen.firstOpen = boxes.WaitForCount(1, 5000);
    const int pulsesAtFirst = recorder.Presses();
    seen.formDisabled = !IsWindowEnabled(form);
    seen.secondOpen = boxes.WaitForCount(2, 5000);
    const std::vector<HWND> open = boxes.Open();
    seen.stacked = open.size() == 2;
    if (seen.stacked) {
      seen.firstDisabledUnderSecond = !IsWindowEnabled(open[0]);
      recorder.WaitForPulses(recorder.Presses() + 2, 3000);  // two more scans with the two boxes open
      seen.pulsesWhileOpen = recorder.Presses() - pulsesAtFirst;
      BoxWatcher::Dismiss(open[1]);
      for (int i = 0; i < 300 && IsWindow(open[1]); ++i) Sleep(10);
      seen.firstEnabledAfterSecond = IsWindowEnabled(open[0]) != FALSE;
      BoxWatcher::Dismiss(open[0]);
      for (int i = 0; i < 300 && IsWindow(open[0]); ++i) Sleep(10);
    }
    for (HWND box : boxes.Open()) BoxWatcher::Dismiss(box);
    finished = true;
  });
  PumpUntil([&] { return finished.load(); }, 20000);
  user.join();

  EXPECT_TRUE(seen.firstOpen);
  EXPECT_TRUE(seen.secondOpen);
  EXPECT_TRUE(seen.stacked) << "the second box did not come while the first was open";
  EXPECT_TRUE(seen.formDisabled);
  EXPECT_TRUE(seen.firstDisabledUnderSecond);
  EXPECT_TRUE(seen.firstEnabledAfterSecond);
  EXPECT_GE(seen.pulsesWhileOpen, 3) << "scans did not go on while the boxes were open";
  const std::vector<std::string> texts = boxes.Texts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0], "scan 1 failed.");
  EXPECT_EQ(texts[1], "scan 3 failed.");
  EXPECT_EQ(texts.size(), 2u);

  // The timer stayed enabled: the schedule goes on with the boxes gone, and the window is usable.
  EXPECT_TRUE(MainForm->Timer->Enabled());
  EXPECT_TRUE(IsWindowEnabled(MainForm->Handle()));
  const int presses = recorder.Presses();
  EXPECT_TRUE(PumpUntil([&] { return recorder.Presses() >= presses + 2; }, 3000));
  Click(MainForm->StopButton);
  Pump(300);
  EXPECT_TRUE(recorder.WaitForPulses(recorder.Presses(), 1000));
  EXPECT_EQ(recorder.Presses(), recorder.Releases());
}

}  // namespace
}  // namespace reliability
