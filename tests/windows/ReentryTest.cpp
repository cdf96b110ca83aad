// What runs inside a hold with the real timer and the real pulses: a tick that falls due during a
// hold runs a whole second scan before the first goes on, and a settings notice dispatched during a
// hold changes the clock text for the entries compared after it. And the exception box: while it is
// open exactly the visible enabled windows are disabled, and afterwards exactly those are enabled
// again and the focus is back where it was.

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "DesktopSupport.h"
#include "MessageBoxWatcher.h"
#include "RecorderWindow.h"
#include "description/Exceptions.h"

namespace wintest {
namespace {

class ReentryTest : public RecorderFormTest {
 protected:
  void SetUp() override {
    RecorderFormTest::SetUp();
    if (HasFatalFailure()) return;
    recorder.OnEvent([this](const RecorderWindow::Event& event) {
      if (event.message == WM_LBUTTONDOWN && onPress) onPress(static_cast<int>(Presses()));
    });
  }

  std::size_t Presses() const { return recorder.Presses(); }
  std::size_t Releases() const { return recorder.Releases(); }

  ScopedFakeRegionAndClock fake;  // 07:30:15 with "HH:mm:ss": the prefix is "07:30"
  std::function<void(int press)> onPress;  // at the press with that number, from 1
};

// What the scans did, in order: "begin 1", "read 1" (a clock reading of the scan at depth 1), ...
std::vector<std::string> scanLog;
int depth = 0;

schedule::ClockReading LoggingClock() {
  scanLog.push_back("read " + std::to_string(depth));
  return {7, 30, 15};
}

TEST_F(ReentryTest, TickDuringAHoldRunsASecondScanToItsEndBeforeTheFirstGoesOn) {
  // Four pulses of 100 ms make a scan of 400 ms; with ticks 150 ms apart the tick after the one
  // that began the scan falls due in its second hold.
  AddEntries({"07:30", "07:30", "07:30", "07:30"});
  scanLog.clear();
  depth = 0;
  schedule::Calls().localTime = &LoggingClock;
  const TNotifyEvent scan = MainForm->Timer->OnTimer();
  MainForm->Timer->SetOnTimer([&](TObject* sender) {
    ++depth;
    scanLog.push_back("begin " + std::to_string(depth));
    if (depth == 2) MainForm->Timer->SetEnabled(false);  // no third scan
    scan(sender);
    scanLog.push_back("end " + std::to_string(depth));
    --depth;
  });
  MainForm->Timer->SetInterval(150);
  SendClick(MainForm->StartButton);
  ASSERT_TRUE(PumpUntil([] { return !scanLog.empty() && scanLog.back() == "end 1"; }, 5000))
      << ::testing::PrintToString(scanLog);
  MainForm->Timer->SetEnabled(false);
  PumpFor(200);

  std::vector<std::string> outerReads, innerReads;
  const auto begin2 = std::find(scanLog.begin(), scanLog.end(), "begin 2");
  const auto end2 = std::find(scanLog.begin(), scanLog.end(), "end 2");
  ASSERT_NE(begin2, scanLog.end()) << "no scan ran inside a hold: " << ::testing::PrintToString(scanLog);
  ASSERT_NE(end2, scanLog.end());
  // Inside: the second scan's own four readings and nothing of the first.
  EXPECT_EQ(std::vector<std::string>(begin2 + 1, end2), std::vector<std::string>(4, "read 2"))
      << ::testing::PrintToString(scanLog);
  // Around it: the first scan, begun before and ended after, with readings on both sides.
  EXPECT_EQ(scanLog.front(), "begin 1");
  EXPECT_EQ(scanLog.back(), "end 1");
  const auto before = std::count(scanLog.begin(), begin2, std::string("read 1"));
  const auto after = std::count(end2, scanLog.end(), std::string("read 1"));
  EXPECT_GE(before, 1);
  EXPECT_GE(after, 1) << "the first scan did not go on after the second";
  EXPECT_EQ(before + after, 4);
  EXPECT_EQ(std::count(scanLog.begin(), scanLog.end(), std::string("begin 2")), 1);
  EXPECT_TRUE(PumpUntil([&] { return Releases() >= 8; }, 1000));
  EXPECT_EQ(Presses(), 8u);
}

TEST_F(ReentryTest, SettingsNoticeDuringAHoldChangesTheClockTextForTheLaterEntries) {
  // During the first hold the separator becomes "." and the notice comes, from another thread as a
  // broadcast from another process does: from the second entry on, the prefix is "07.30".
  AddEntries({"07:30", "07.30", "07:30", "07.30"});
  std::thread announcer;
  onPress = [&announcer](int press) {
    if (press != 1) return;
    Region().separator = ".";
    HWND window = Application->Handle();
    announcer = std::thread([window] {
      DWORD_PTR answer = 0;
      SendMessageTimeoutA(window, WM_SETTINGCHANGE, 0, 0, SMTO_NORMAL, 5000, &answer);
    });
  };
  const int loads = Region().localeReads;
  MainForm->Timer->SetInterval(1000);  // longer than the scan: one scan, no nesting
  SendClick(MainForm->StartButton);
  ASSERT_TRUE(PumpUntil([] { return Clock().reads >= 4; }, 4000));
  MainForm->Timer->SetEnabled(false);
  PumpFor(400);
  if (announcer.joinable()) announcer.join();
  EXPECT_EQ(Region().localeReads, loads + 1) << "the notice did not load the settings once";
  EXPECT_EQ(Clock().reads, 4) << "one scan";
  EXPECT_EQ(Presses(), 3u) << "the entries 07:30, 07.30 and 07.30 fire, the second 07:30 does not";
}

// Windows of this thread beside the main form: one visible, one visible and already disabled, one
// hidden.
struct OtherWindows {
  HWND shown, disabled, hidden;
  OtherWindows() {
    shown = Create(WS_VISIBLE, 40);
    disabled = Create(WS_VISIBLE | WS_DISABLED, 140);
    hidden = Create(0, 240);
  }
  ~OtherWindows() {
    DestroyWindow(shown);
    DestroyWindow(disabled);
    DestroyWindow(hidden);
  }
  static HWND Create(DWORD style, int top) {
    return CreateWindowExA(WS_EX_NOACTIVATE, "STATIC", "", WS_POPUP | WS_BORDER | style, 40, top, 80, 60, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
  }
};

using ExceptionBoxWindowsTest = DesktopFormTest;

TEST_F(ExceptionBoxWindowsTest, DisablesTheVisibleEnabledWindowsAndEnablesExactlyThoseAgain) {
  OtherWindows others;
  ASSERT_TRUE(BringToForeground(MainForm->Handle()));
  MainForm->AddButton->SetFocus();
  ASSERT_EQ(GetFocus(), MainForm->AddButton->Handle());

  struct Watched {
    const char* name;
    HWND window;
    bool disabledDuringTheBox;
    bool enabledAfter;
  };
  for (const Watched& w : {Watched{"main form", MainForm->Handle(), true, true},
                           Watched{"shown window", others.shown, true, true},
                           Watched{"window disabled before", others.disabled, true, false},
                           Watched{"hidden window", others.hidden, false, true}}) {
    MessageBoxWatcher::Filter filter;
    filter.owner = Application->Handle();
    filter.watched = w.window;
    MessageBoxWatcher watcher(filter);
    Application->HandleException(std::make_exception_ptr(Exception("Fehler")));
    ASSERT_EQ(watcher.Count(), 1u);
    EXPECT_EQ(watcher.Boxes()[0].watchedDisabled, w.disabledDuringTheBox) << w.name;
    EXPECT_EQ(IsWindowEnabled(w.window) != FALSE, w.enabledAfter) << w.name;
    EXPECT_TRUE(PumpUntil([] { return GetFocus() == MainForm->AddButton->Handle(); }, 1000))
        << "the focus did not come back to Add after the box (" << w.name << ")";
  }
}

}  // namespace
}  // namespace wintest
