// What happens during the holds of a minute scan with the real pulses, which reach the recorder
// window under the pointer: what a hold's dispatch passes run (Stop, Add, Del, a close, a quit)
// acts in the middle of the scan, and the scan goes on. The scans begin with a WM_TIMER of the
// test's own, so that nothing waits for the timer; the handlers meant to run in the middle of a
// scan are posted before it, so that the first dispatch pass of the first hold runs them. Only the
// exception boxes left open across ticks need the real timer.

#include <windows.h>

#include <mmsystem.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "DesktopSupport.h"
#include "MessageBoxWatcher.h"
#include "RecorderWindow.h"
#include "description/Exceptions.h"

namespace wintest {
namespace {

constexpr char M[] = "07:30";  // the prefix of the fake clock's 07:30:15

// What the scan saw at every reading of the clock, one per entry compared: the timer enabled ("T")
// or not ("t"), the application terminated ("Q") or not ("q").
std::vector<std::string> readings;
schedule::ClockReading NotingClock() {
  ++Clock().reads;
  readings.push_back(std::string(MainForm->Timer->Enabled() ? "T" : "t") + (Application->Terminated() ? "Q" : "q"));
  return Clock().reading;
}

// The recorder is on the test's thread: the hold's dispatch passes deliver its messages.
class HoldTest : public RecorderFormTest {
 protected:
  void SetUp() override {
    RecorderFormTest::SetUp();
    if (HasFatalFailure()) return;
    Clock() = FakeClock();
    readings.clear();
    schedule::Calls().localTime = &NotingClock;
  }

  ScopedFakeRegionAndClock fake;
};

// What the first hold's dispatch pass runs.
enum class During { Stop, Add, DeleteFirst, Close, Quit };

struct HoldCase {
  const char* name;
  std::vector<std::string> entries;
  During during;
  // The scan: its notes (one per entry compared), what reached the recorder, the boxes it showed
  // and the entries and the timer after it.
  std::vector<std::string> readings;
  std::size_t presses, releases;
  std::vector<std::string> boxes;
  std::vector<std::string> entriesAfter;
  bool timerAfter;
  // A second tick, when the schedule goes on: its readings and pulses.
  int laterReadings;
  std::size_t laterPulses;
};

void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.name; }

const char* const IndexBeyond = "Listenindex \xFC" "berschreitet das Maximum (3)";  // no full stop after ")"

const HoldCase holdCases[] = {
    // Stop runs in the first hold: the scan still compares and pulses its remaining matches, and
    // no tick comes after it.
    {"Stop", {M, M, M}, During::Stop, {"Tq", "tq", "tq"}, 3, 3, {}, {M, M, M}, false, 0, 0},
    // The entry added in the first hold is not compared in that scan; the next scan visits it.
    {"Add", {M, "06:00"}, During::Add, {"Tq", "Tq"}, 1, 1, {}, {M, "06:00", M}, true, 3, 2},
    // The first entry deleted in the second's hold: index 2 then holds what was the fourth, the
    // third is never compared, and index 3 is past the end. The second pulse's release was sent
    // before the failed read; it reached the queue while the box disabled the thread's windows, the
    // recorder among them, so the recorder did not get it (the button is up all the same). The next
    // tick scans the three that are left.
    {"DeleteFirst", {"06:00", M, "08:00", M}, During::DeleteFirst, {"Tq", "Tq", "Tq"}, 2, 1, {IndexBeyond},
     {M, "08:00", M}, true, 3, 2},
    // Closing the main window, or a quit message, in the first hold: the loop of Run ends only after
    // the scan, with all its pulses.
    {"CloseTheMainWindow", {M, M, M}, During::Close, {"Tq", "TQ", "TQ"}, 3, 3, {}, {M, M, M}, true, 0, 0},
    {"QuitMessage", {M, M, M}, During::Quit, {"Tq", "TQ", "TQ"}, 3, 3, {}, {M, M, M}, true, 0, 0},
};

class DuringTheFirstHoldTest : public HoldTest, public ::testing::WithParamInterface<HoldCase> {
 protected:
  void PostTheAction() const {
    switch (GetParam().during) {
      case During::Stop: PostClick(MainForm->StopButton); break;
      case During::Add:
        SetEditText(M);
        PostClick(MainForm->AddButton);
        break;
      case During::DeleteFirst:
        Select(0);
        PostBmClick(MainForm->DelButton);  // the real Del
        break;
      case During::Close: PostMessageA(MainForm->Handle(), WM_CLOSE, 0, 0); break;
      case During::Quit: PostQuitMessage(0); break;
    }
  }
  static bool EndsTheLoop(During during) { return during == During::Close || during == During::Quit; }

  // The scan in the message loop of Run, as the close or the quit comes to it.
  void ScanInRun() {
    PostMessageA(MainForm->Timer->WindowHandle(), WM_TIMER, TTimer::TimerId, 0);
    PostTheAction();
    // Should the loop never end, a quit message of the test's own ends it.
    const DWORD mainThread = GetCurrentThreadId();
    std::atomic<bool> returned{false}, forced{false};
    std::thread watchdog([&] {
      for (int i = 0; i < 200 && !returned; ++i) Sleep(100);
      if (!returned) {
        forced = true;
        PostThreadMessageA(mainThread, WM_QUIT, 0, 0);
      }
    });
    Application->Run(SW_SHOWNORMAL);
    const DWORD returnedAt = timeGetTime();
    returned = true;
    const std::size_t releasesAtReturn = recorder.Releases();
    const bool visibleAtReturn = IsWindowVisible(MainForm->Handle()) != FALSE;
    watchdog.join();

    EXPECT_FALSE(forced) << "the message loop did not end";
    EXPECT_TRUE(Application->Terminated());
    const auto presses = recorder.Only(WM_LBUTTONDOWN);
    ASSERT_FALSE(presses.empty());
    EXPECT_GE(returnedAt - presses.back().time, 80u) << "Run returned before the last hold had ended";
    // The last release is sent at the end of the scan, after which no message is dispatched.
    EXPECT_EQ(releasesAtReturn + 1, presses.size());
    EXPECT_TRUE(visibleAtReturn) << "the window went before the halt";
  }
};

TEST_P(DuringTheFirstHoldTest, ActsInTheMiddleOfTheScanAndTheScanGoesOn) {
  const HoldCase& c = GetParam();
  InForeground([&] {
    AddEntries(c.entries);
    SendClick(MainForm->StartButton);  // the timer's interval is a minute: no tick of its own comes
    MessageBoxWatcher::Filter filter;
    filter.owner = Application->Handle();
    filter.watched = MainForm->Handle();
    MessageBoxWatcher watcher(filter);
    if (EndsTheLoop(c.during)) {
      ScanInRun();
    } else {
      PostTheAction();
      Tick();
    }
    EXPECT_TRUE(PumpUntil([&] { return recorder.Releases() >= c.releases; }, 3000));
    PumpFor(100);

    EXPECT_EQ(readings, c.readings) << "one reading per entry compared: " << ::testing::PrintToString(readings);
    EXPECT_EQ(recorder.Presses(), c.presses);
    EXPECT_EQ(recorder.Releases(), c.releases);
    EXPECT_GE(GetAsyncKeyState(VK_LBUTTON), 0) << "the last release was not sent";
    const std::vector<BoxRecord> boxes = watcher.Boxes();
    EXPECT_EQ(watcher.Texts(), c.boxes);
    for (const BoxRecord& box : boxes) {
      EXPECT_EQ(box.caption, Application->Title());
      EXPECT_EQ(box.owner, Application->Handle());
      EXPECT_TRUE(box.watchedDisabled);
    }
    EXPECT_EQ(Entries(), c.entriesAfter);
    EXPECT_EQ(MainForm->TimeListBox->ItemIndex(), -1);
    EXPECT_EQ(MainForm->Timer->Enabled(), c.timerAfter);
    EXPECT_EQ(MainForm->StartButton->Enabled(), !c.timerAfter);
    EXPECT_EQ(MainForm->StopButton->Enabled(), c.timerAfter);

    if (c.laterReadings) {
      const std::size_t presses = recorder.Presses(), releases = recorder.Releases();
      Tick();
      EXPECT_TRUE(PumpUntil([&] { return recorder.Releases() >= releases + c.laterPulses; }, 3000));
      PumpFor(100);
      EXPECT_EQ(static_cast<int>(readings.size() - c.readings.size()), c.laterReadings);
      EXPECT_EQ(recorder.Presses() - presses, c.laterPulses);
      EXPECT_EQ(recorder.Releases() - releases, c.laterPulses);
      EXPECT_EQ(watcher.Count(), c.boxes.size()) << "the next scan showed a box";
    }
    // The system timer runs exactly while the schedule does: after Stop no tick comes.
    EXPECT_EQ(KillTimer(MainForm->Timer->WindowHandle(), TTimer::TimerId) != FALSE, c.timerAfter);
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, DuringTheFirstHoldTest, ::testing::ValuesIn(holdCases),
                         [](const ::testing::TestParamInfo<HoldCase>& param) { return std::string(param.param.name); });

// The pulse makes no exception for the program's own window: over "Add", it presses "Add".
TEST_F(HoldTest, PulseOverTheProgramsOwnButtonPressesIt) {
  InForeground([&] {
    AddEntries({M});
    const POINT add = CenterOf(MainForm->AddButton->Handle());
    SetCursorPos(add.x, add.y);
    ASSERT_TRUE(PumpUntil([&] { return WindowFromPoint(add) == MainForm->AddButton->Handle(); }, 1000));
    SendClick(MainForm->StartButton);
    Tick();
    ASSERT_TRUE(PumpUntil([&] { return Entries().size() >= 2; }, 3000));
    EXPECT_EQ(Entries(), (std::vector<std::string>{M, "HH:MM"}));
  });
}

// Exception boxes left open while the schedule runs, with the real timer: its ticks come while the
// main thread sits in the boxes' modal loops. The recorder has a thread of its own, so the boxes
// don't disable it.
class BoxesAcrossTicksTest : public FakeClockFormTest {
 protected:
  void SetUp() override {
    FakeClockFormTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(recorder.PointAtCenter()) << "the pointer is not over the recorder window";
  }

  RecorderWindow recorder{RecorderWindow::OwnThread};
};

// Scans throw on the first and the third tick and fire their one entry on all others.
std::atomic<int> scans{0};
schedule::ClockReading FailingClock() {
  const int scan = ++scans;
  if (scan == 1 || scan == 3) throw Exception("scan " + std::to_string(scan) + " failed");
  return {7, 30, 15};
}

TEST_F(BoxesAcrossTicksTest, ExceptionBoxesStayOpenAcrossTicksStackAndTheScheduleGoesOn) {
  AddEntry(M);
  MainForm->Timer->SetInterval(200);
  scans = 0;
  schedule::Calls().localTime = &FailingClock;
  MessageBoxWatcher boxes(MessageBoxWatcher::KeepOpen);
  // The first scan opens the first box, so every pulse from here until a box is dismissed comes
  // while one is open. (Counted from when this thread sees the first box, a loaded machine's
  // second scan had pulsed already.)
  const std::size_t pulsesBefore = recorder.Presses();
  SendBmClick(MainForm->StartButton);

  // The main thread spends the test inside the boxes' modal loops; this thread looks and dismisses.
  struct Observed {
    bool firstOpen = false, secondOpen = false, stacked = false;
    bool formDisabled = false, firstDisabledUnderSecond = false, firstEnabledAfterSecond = false;
    std::size_t pulsesWhileOpen = 0;
  } seen;
  std::atomic<bool> finished{false};
  std::thread user([&] {
    const HWND form = MainForm->Handle();
    seen.firstOpen = boxes.WaitForCount(1, 5000);
    seen.formDisabled = !IsWindowEnabled(form);
    seen.secondOpen = boxes.WaitForCount(2, 5000);
    const std::vector<HWND> open = boxes.Open();
    seen.stacked = open.size() == 2;
    if (seen.stacked) {
      seen.firstDisabledUnderSecond = !IsWindowEnabled(open[0]);
      recorder.WaitForPulses(recorder.Presses() + 2, 3000);  // two more scans with the two boxes open
      seen.pulsesWhileOpen = recorder.Presses() - pulsesBefore;
      MessageBoxWatcher::Dismiss(open[1]);
      for (int i = 0; i < 300 && IsWindow(open[1]); ++i) Sleep(10);
      // The display enables the first box again when MessageBoxA of the second has returned, a
      // moment after the second's window is gone.
      for (int i = 0; i < 300 && !IsWindowEnabled(open[0]); ++i) Sleep(10);
      seen.firstEnabledAfterSecond = IsWindowEnabled(open[0]) != FALSE;
      MessageBoxWatcher::Dismiss(open[0]);
      for (int i = 0; i < 300 && IsWindow(open[0]); ++i) Sleep(10);
    }
    for (HWND box : boxes.Open()) MessageBoxWatcher::Dismiss(box);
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
  EXPECT_GE(seen.pulsesWhileOpen, 3u) << "scans did not go on while the boxes were open";
  const std::vector<std::string> texts = boxes.Texts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0], "scan 1 failed.");
  EXPECT_EQ(texts[1], "scan 3 failed.");
  EXPECT_EQ(texts.size(), 2u);

  // The timer stayed enabled: the schedule goes on with the boxes gone, and the window is usable.
  EXPECT_TRUE(MainForm->Timer->Enabled());
  EXPECT_TRUE(IsWindowEnabled(MainForm->Handle()));
  const std::size_t presses = recorder.Presses();
  EXPECT_TRUE(PumpUntil([&] { return recorder.Presses() >= presses + 2; }, 3000));
  SendBmClick(MainForm->StopButton);
  PumpFor(300);
  EXPECT_TRUE(recorder.WaitForPulses(recorder.Presses(), 1000));
  EXPECT_EQ(recorder.Presses(), recorder.Releases());
}

}  // namespace
}  // namespace wintest
