// What happens during the holds of a minute scan, end to end: the timer's tick runs TimerTimer over
// the real list box, its pulses reach the recorder window under the pointer, and handlers run
// inside the holds.

#include <windows.h>

#include <mmsystem.h>

#include "DesktopSupport.h"
#include "MessageBoxWatcher.h"
#include "RecorderWindow.h"

namespace wintest {
namespace {

class HoldTest : public DesktopFormTest {
 protected:
  void SetUp() override {
    DesktopFormTest::SetUp();
    if (HasFatalFailure()) return;
    Clock() = FakeClock();
    onPress = nullptr;
    ASSERT_TRUE(recorder.PointAtCenter()) << "the pointer is not over the recorder window";
    PumpFor(20);
    recorder.events.clear();
    recorder.onEvent = [this](const RecorderWindow::Event& event) {
      if (event.message == WM_LBUTTONDOWN && onPress) onPress(static_cast<int>(recorder.Only(WM_LBUTTONDOWN).size()));
    };
  }

  void TearDown() override {
    onPress = nullptr;  // it may refer to a finished run's locals
    if (MainForm) MainForm->Timer->SetEnabled(false);
    DesktopFormTest::TearDown();
  }

  std::size_t Presses() const { return recorder.Only(WM_LBUTTONDOWN).size(); }
  std::size_t Releases() const { return recorder.Only(WM_LBUTTONUP).size(); }

  ScopedFakeRegionAndClock fake;  // the prefix of the fake clock's reading is "07:30"
  RecorderWindow recorder{RecorderLeft, RecorderTop, RecorderSize, RecorderSize};
  std::function<void(int press)> onPress;  // runs when the press with that number (from 1) arrives
};

// Closing during the first hold of a scan of two matching entries: both pulses are sent, and Run
// returns only after the scan.
struct EndCase {
  const char* name;
  void (*request)();
};

void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class QuitDuringScanTest : public HoldTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(QuitDuringScanTest, RunEndsOnlyAfterTheScan) {
  InForeground([&] {
    AddEntries({"07:30", "07:30"});
    MainForm->Timer->SetInterval(300);
    bool terminatedAtSecondPress = false;
    DWORD secondPress = 0;
    onPress = [&](int press) {
      if (press == 1) GetParam().request();
      if (press == 2) {
        terminatedAtSecondPress = Application->Terminated();
        secondPress = timeGetTime();
      }
    };
    SendClick(MainForm->StartButton);
    Application->Run(SW_SHOWNORMAL);
    const DWORD returned = timeGetTime();
    const std::size_t releasesAtReturn = Releases();
    MainForm->Timer->SetEnabled(false);
    PumpUntil([&] { return Releases() >= 2; }, 1000);

    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(Presses(), 2u);
    EXPECT_TRUE(terminatedAtSecondPress) << "WM_QUIT was not removed during the first hold";
    EXPECT_GE(returned - secondPress, 80u) << "Run returned before the second hold had ended";
    // The second release is sent at the end of the scan, after which no message is dispatched.
    EXPECT_EQ(releasesAtReturn, 1u);
    EXPECT_EQ(Releases(), 2u);
    EXPECT_TRUE(IsWindowVisible(MainForm->Handle())) << "the window stays until the halt";
  });
}

INSTANTIATE_TEST_SUITE_P(
    Ways, QuitDuringScanTest,
    ::testing::Values(EndCase{"CloseTheMainWindow", [] { PostMessageA(MainForm->Handle(), WM_CLOSE, 0, 0); }},
                      EndCase{"QuitMessage", [] { PostQuitMessage(0); }}),
    [](const ::testing::TestParamInfo<EndCase>& param) { return std::string(param.param.name); });

// Four entries, the second matching; during its hold the first is deleted through the real "Del".
// The scan then compares what was the fourth entry at index 2, never the third, and ends at index 3.
TEST_F(HoldTest, DeletingTheFirstEntryDuringTheSecondsHold) {
  InForeground([&] {
    AddEntries({"06:00", "07:30", "08:00", "07:30"});
    MainForm->Timer->SetInterval(1000);
    onPress = [](int press) {
      if (press != 1) return;
      SendMessageA(MainForm->TimeListBox->Handle(), LB_SETCURSEL, 0, 0);
      PostMessageA(MainForm->DelButton->Handle(), BM_CLICK, 0, 0);
    };
    MessageBoxWatcher::Filter filter;
    filter.owner = Application->Handle();
    filter.watched = MainForm->Handle();
    MessageBoxWatcher watcher(filter);
    SendClick(MainForm->StartButton);
    ASSERT_TRUE(PumpUntil([&] { return watcher.Count() >= 1; }, 5000));

    const BoxRecord box = watcher.Boxes()[0];
    EXPECT_EQ(box.text, "Listenindex \xFC" "berschreitet das Maximum (3)");  // no full stop after ")"
    EXPECT_EQ(box.caption, Application->Title());
    EXPECT_EQ(box.owner, Application->Handle());
    EXPECT_TRUE(box.watchedDisabled);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"07:30", "08:00", "07:30"}));
    EXPECT_EQ(Presses(), 2u) << "what was the fourth entry did not fire at index 2";
    EXPECT_EQ(Clock().reads, 3) << "indexes 0, 1 and 2 were compared, index 3 was not";
    EXPECT_TRUE(MainForm->Timer->Enabled());
    // The second pulse's release was sent before the failed read. It reached the queue while the
    // box disabled the thread's windows, the recorder among them, so the recorder did not get it;
    // the button is up all the same.
    EXPECT_GE(GetAsyncKeyState(VK_LBUTTON), 0) << "the second release was not sent";

    // The next tick scans the three remaining entries as usual.
    ASSERT_TRUE(PumpUntil([&] { return Clock().reads >= 6 && Presses() >= 4; }, 3000));
    MainForm->Timer->SetEnabled(false);
    PumpFor(200);
    EXPECT_EQ(Clock().reads, 6);
    EXPECT_EQ(Presses(), 4u);
    EXPECT_EQ(watcher.Count(), 1u);
  });
}

TEST_F(HoldTest, StopDuringAHoldDoesNotShortenTheScan) {
  InForeground([&] {
    AddEntries({"07:30", "07:30", "07:30"});
    MainForm->Timer->SetInterval(300);
    onPress = [](int press) {
      if (press == 1) PostClick(MainForm->StopButton);
    };
    SendClick(MainForm->StartButton);
    ASSERT_TRUE(PumpUntil([&] { return Releases() >= 3; }, 3000));
    PumpFor(600);
    EXPECT_EQ(Presses(), 3u) << "no further tick after Stop, and no pulse lost";
    EXPECT_FALSE(MainForm->Timer->Enabled());
    EXPECT_TRUE(IsWindowEnabled(MainForm->StartButton->Handle()));
  });
}

TEST_F(HoldTest, EntryAddedDuringAHoldIsNotComparedInThatScan) {
  InForeground([&] {
    AddEntries({"07:30", "06:00"});
    MainForm->Timer->SetInterval(700);
    SetWindowTextA(MainForm->TimeEdit->Handle(), "07:30");
    onPress = [](int press) {
      if (press == 1) PostClick(MainForm->AddButton);
    };
    SendClick(MainForm->StartButton);
    ASSERT_TRUE(PumpUntil([&] { return Clock().reads >= 2 && Releases() >= 1; }, 3000));
    PumpFor(200);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"07:30", "06:00", "07:30"}));
    EXPECT_EQ(Presses(), 1u);
    // The next scan visits it.
    ASSERT_TRUE(PumpUntil([&] { return Releases() >= 3; }, 3000));
    MainForm->Timer->SetEnabled(false);
    EXPECT_EQ(Clock().reads, 5);
  });
}

// The pulse makes no exception for the program's own window: over "Add", it presses "Add".
TEST_F(HoldTest, PulseOverTheProgramsOwnButtonPressesIt) {
  InForeground([&] {
    AddEntries({"07:30"});
    const POINT add = CenterOf(MainForm->AddButton->Handle());
    SetCursorPos(add.x, add.y);
    ASSERT_TRUE(PumpUntil([&] { return WindowFromPoint(add) == MainForm->AddButton->Handle(); }, 1000));
    MainForm->Timer->SetInterval(300);
    SendClick(MainForm->StartButton);
    ASSERT_TRUE(PumpUntil([&] { return Entries().size() >= 2; }, 3000));
    MainForm->Timer->SetEnabled(false);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"07:30", "HH:MM"}));
  });
}

}  // namespace
}  // namespace wintest
