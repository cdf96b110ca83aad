// Failures inside the message loop: refused system calls through forms::Calls(), an exception in
// the minute scan, and the exception display that shows them.

#include <windows.h>

#include <mmsystem.h>

#include "DisplayTextCases.h"
#include "MessageBoxWatcher.h"
#include "TestSupport.h"
#include "description/Exceptions.h"

namespace wintest {
namespace {

class ExceptionDisplayTest : public MainFormTest {
 protected:
  MessageBoxWatcher::Filter BoxesOfTheApplication() const {
    MessageBoxWatcher::Filter filter;
    filter.owner = Application->Handle();
    filter.watched = MainForm->Handle();
    return filter;
  }

  // Everything a box of the exception display shows, apart from its text.
  void ExpectDisplayBox(const BoxRecord& box) const {
    EXPECT_EQ(box.owner, Application->Handle());
    EXPECT_EQ(box.caption, Application->Title());
    EXPECT_TRUE(box.watchedDisabled) << "the main form took input while the box was open";
  }

  ScopedSystemCalls calls;
};

int setTimerCalls = 0;
UINT_PTR WINAPI RefuseSetTimer(HWND, UINT_PTR, UINT, TIMERPROC) {
  ++setTimerCalls;
  return 0;
}

TEST_F(ExceptionDisplayTest, SetTimerRefusedAtStart) {
  setTimerCalls = 0;
  forms::Calls().setTimer = &RefuseSetTimer;
  MessageBoxWatcher watcher(BoxesOfTheApplication());
  SendClick(MainForm->StartButton);  // returns once the box has been dismissed

  ASSERT_EQ(watcher.Count(), 1u);
  const BoxRecord box = watcher.Boxes()[0];
  EXPECT_EQ(box.text, "Nicht gen\xFCgend Timer verf\xFCgbar.");
  ExpectDisplayBox(box);
  EXPECT_EQ(setTimerCalls, 1);
  EXPECT_TRUE(IsWindowEnabled(MainForm->Handle())) << "the main form stays disabled after the box";

  // Nothing that Start did is undone: Running by the buttons and the timer, without ticks.
  EXPECT_TRUE(ScheduleShows(true));

  SendClick(MainForm->StopButton);
  EXPECT_TRUE(ScheduleShows(false));
  EXPECT_EQ(watcher.Count(), 1u);

  // A later Start tries SetTimer again.
  SendClick(MainForm->StartButton);
  EXPECT_EQ(setTimerCalls, 2);
  EXPECT_EQ(watcher.Count(), 2u);
}

LRESULT WINAPI RefuseAddString(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == LB_ADDSTRING) return LB_ERRSPACE;
  return SendMessageA(window, message, wParam, lParam);
}

TEST_F(ExceptionDisplayTest, ListBoxRefusesTheEntry) {
  AddEntries({"06:00"});
  forms::Calls().sendMessage = &RefuseAddString;
  SetWindowTextA(MainForm->TimeEdit->Handle(), "07:30");
  MessageBoxWatcher watcher(BoxesOfTheApplication());
  SendClick(MainForm->AddButton);

  ASSERT_EQ(watcher.Count(), 1u);
  const BoxRecord box = watcher.Boxes()[0];
  EXPECT_EQ(box.text, "Zeile kann nicht eingef\xFCgt werden.");
  ExpectDisplayBox(box);
  EXPECT_EQ(Entries(), std::vector<std::string>{"06:00"});
  EXPECT_EQ(WindowText(MainForm->TimeEdit->Handle()), "07:30");
}

// The minute scan's read of an entry fails; the timer's window procedure shows it and the timer
// stays enabled, so the next tick scans again and fails again.
LRESULT WINAPI EntryUnreadable(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == LB_GETTEXTLEN) return LB_ERR;
  return SendMessageA(window, message, wParam, lParam);
}

TEST_F(ExceptionDisplayTest, ExceptionInTimerTimerIsShownAndTheTimerStaysEnabled) {
  ScopedFakeRegionAndClock fake;
  AddEntries({"07:30", "08:00"});
  forms::Calls().sendMessage = &EntryUnreadable;
  MainForm->Timer->SetInterval(400);
  int scans = 0;
  const TNotifyEvent scan = MainForm->Timer->OnTimer();
  MainForm->Timer->SetOnTimer([&](TObject* sender) {
    ++scans;
    scan(sender);
  });
  MessageBoxWatcher watcher(BoxesOfTheApplication());
  SendClick(MainForm->StartButton);
  ASSERT_TRUE(PumpUntil([&] { return watcher.Count() >= 2; }, 5000));
  SendClick(MainForm->StopButton);

  for (const BoxRecord& box : watcher.Boxes()) {
    EXPECT_EQ(box.text, "Listenindex \xFC" "berschreitet das Maximum (0)") << "no full stop after \")\"";
    ExpectDisplayBox(box);
  }
  EXPECT_GE(scans, 2);
  EXPECT_EQ(Clock().reads, 0) << "the scan went on past the failed read";
}

// A list that has shrunk under the scan: the scan reads the count once, the list loses its entries
// (here: while the scan's first read is answered), and the read of index 1 fails.
TEST_F(ExceptionDisplayTest, ListShrunkUnderTheScan) {
  ScopedFakeRegionAndClock fake;
  AddEntries({"06:00", "06:01", "06:02"});
  static bool emptied;
  emptied = false;
  forms::Calls().sendMessage = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    const LRESULT result = SendMessageA(window, message, wParam, lParam);
    if (message == LB_GETTEXT && !emptied) {
      emptied = true;
      SendMessageA(window, LB_DELETESTRING, 2, 0);
      SendMessageA(window, LB_DELETESTRING, 1, 0);
    }
    return result;
  };
  // Ticks go on while a box is open: the interval leaves the watcher ample time to dismiss the
  // box before the next one, even on a loaded machine.
  MainForm->Timer->SetInterval(2000);
  MessageBoxWatcher watcher(BoxesOfTheApplication());
  SendClick(MainForm->StartButton);
  ASSERT_TRUE(PumpUntil([&] { return watcher.Count() >= 1; }, 6000));
  const DWORD shown = timeGetTime();
  // The next tick scans the one entry left, without a failure.
  const int readsAfterFirstScan = Clock().reads;
  PumpUntil([&] { return Clock().reads > readsAfterFirstScan; }, 6000);
  SendClick(MainForm->StopButton);

  ASSERT_GE(watcher.Count(), 1u);
  EXPECT_EQ(watcher.Boxes()[0].text, "Listenindex \xFC" "berschreitet das Maximum (1)");
  ExpectDisplayBox(watcher.Boxes()[0]);
  EXPECT_EQ(readsAfterFirstScan, 1) << "only index 0 was compared";
  EXPECT_EQ(Clock().reads, 2) << "the next tick scanned again (" << timeGetTime() - shown << " ms later)";
  EXPECT_EQ(watcher.Count(), 1u);
}

// The display's full-stop rule and the box it shows, for an exception handed to the application.
class DisplayTextTest : public ExceptionDisplayTest, public ::testing::WithParamInterface<displaytest::DisplayCase> {};

TEST_P(DisplayTextTest, BoxShowsTheMessageWithTheFullStopRule) {
  MessageBoxWatcher watcher(BoxesOfTheApplication());
  Application->HandleException(std::make_exception_ptr(Exception(GetParam().message)));
  ASSERT_EQ(watcher.Count(), 1u);
  EXPECT_EQ(watcher.Boxes()[0].text, GetParam().shown);
  ExpectDisplayBox(watcher.Boxes()[0]);
  EXPECT_TRUE(IsWindowEnabled(MainForm->Handle()));
}

INSTANTIATE_TEST_SUITE_P(Messages, DisplayTextTest, ::testing::ValuesIn(displaytest::DisplayCases()),
                         [](const ::testing::TestParamInfo<displaytest::DisplayCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace wintest
