// Refused system calls: a timer that cannot be had and a list box that refuses an entry. Each shows
// its message, leaves the window in the state that the refusal left it in, and the program goes on.

#include "MessageBoxWatcher.h"
#include "TestSupport.h"

namespace wintest {
namespace {

using Faults = FakeClockFormTest;

UINT_PTR WINAPI RefuseTimer(HWND, UINT_PTR, UINT, TIMERPROC) { return 0; }

TEST_F(Faults, RefusedTimerShowsItsMessageKeepsTheRunningButtonsAndNoScanComes) {
  AddEntry("xx");  // any entry: every scan reads the clock for it
  MainForm->Timer->SetInterval(100);
  forms::Calls().setTimer = &RefuseTimer;
  {
    MessageBoxWatcher boxes;
    SendBmClick(MainForm->StartButton);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Nicht gen\xFCgend Timer verf\xFCgbar."});
  }
  EXPECT_FALSE(MainForm->StartButton->Enabled());
  EXPECT_TRUE(MainForm->StopButton->Enabled());
  EXPECT_TRUE(MainForm->Timer->Enabled());
  EXPECT_TRUE(IsWindowEnabled(MainForm->Handle()));
  PumpFor(600);
  EXPECT_EQ(Clock().reads, 0) << "a scan ran without a system timer";

  // Stop leads back to the initial buttons; the next Start asks for the timer again and gets it.
  SendBmClick(MainForm->StopButton);
  EXPECT_TRUE(MainForm->StartButton->Enabled());
  EXPECT_FALSE(MainForm->StopButton->Enabled());
  EXPECT_FALSE(MainForm->Timer->Enabled());
  forms::Calls().setTimer = ::SetTimer;
  {
    MessageBoxWatcher boxes;
    SendBmClick(MainForm->StartButton);
    EXPECT_TRUE(PumpUntil([] { return Clock().reads >= 2; }, 3000)) << "no tick after the second Start";
    EXPECT_TRUE(boxes.Texts().empty());
  }
  SendBmClick(MainForm->StopButton);
}

LRESULT refusal = LB_ERRSPACE;
LRESULT WINAPI RefuseNewEntries(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == LB_ADDSTRING || message == LB_INSERTSTRING) return refusal;
  return SendMessageA(window, message, wParam, lParam);
}

TEST_F(Faults, RefusedEntryShowsItsMessageAndChangesNeitherListNorEdit) {
  AddEntry("a");
  AddEntry("");
  SetEditText("07:30");
  for (LRESULT answer : {LRESULT{LB_ERRSPACE}, LRESULT{LB_ERR}}) {
    refusal = answer;
    forms::Calls().sendMessage = &RefuseNewEntries;
    {
      MessageBoxWatcher boxes;
      SendBmClick(MainForm->AddButton);
      EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Zeile kann nicht eingef\xFCgt werden."}) << answer;
    }
    forms::Calls() = forms::Win32Calls{};
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a", ""})) << answer;
    EXPECT_EQ(EditText(), "07:30") << answer;
    EXPECT_TRUE(IsWindowEnabled(MainForm->Handle()));
  }
  SendBmClick(MainForm->AddButton);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a", "", "07:30"}));
}

}  // namespace
}  // namespace wintest
