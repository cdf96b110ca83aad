// The main window as the form description builds it, and its four click handlers, against the real
// BUTTON, LISTBOX and EDIT controls.

#include <windows.h>

#include <mmsystem.h>

#include "DesignedWindow.h"
#include "TestSupport.h"

namespace wintest {
namespace {

// True only when all bits of style are set. A false result for a combined mask could mean that
// just one bit is missing, so the checks for absent styles pass one flag at a time.
bool HasStyle(HWND window, DWORD style) { return (GetWindowLongA(window, GWL_STYLE) & style) == style; }

TEST_F(MainFormTest, InitialCaptionsTextsAndStates) {
  EXPECT_EQ(WindowText(MainForm->Handle()), "Morvane");
  // The label has no window to ask, so its caption comes from the component; the other texts are
  // read from the real windows.
  EXPECT_EQ(MainForm->Label1->Caption(), "Uhrzeiten:");
  EXPECT_EQ(WindowText(MainForm->StartButton->Handle()), "Start");
  EXPECT_EQ(WindowText(MainForm->StopButton->Handle()), "Stop");
  EXPECT_EQ(WindowText(MainForm->AddButton->Handle()), "Add");
  EXPECT_EQ(WindowText(MainForm->DelButton->Handle()), "Del");
  EXPECT_EQ(WindowText(MainForm->TimeEdit->Handle()), "HH:MM");
  EXPECT_EQ(WindowText(MainForm->Panel1->Handle()), "");

  EXPECT_TRUE(IsWindowEnabled(MainForm->StartButton->Handle()));
  EXPECT_FALSE(IsWindowEnabled(MainForm->StopButton->Handle()));
  EXPECT_TRUE(IsWindowEnabled(MainForm->AddButton->Handle()));
  EXPECT_TRUE(IsWindowEnabled(MainForm->DelButton->Handle()));
  EXPECT_TRUE(IsWindowEnabled(MainForm->TimeListBox->Handle()));
  EXPECT_TRUE(IsWindowEnabled(MainForm->TimeEdit->Handle()));

  EXPECT_EQ(SendMessageA(MainForm->TimeListBox->Handle(), LB_GETCOUNT, 0, 0), 0);
  // LB_ERR is the list box's answer for "nothing selected".
  EXPECT_EQ(SendMessageA(MainForm->TimeListBox->Handle(), LB_GETCURSEL, 0, 0), LB_ERR);

  EXPECT_FALSE(MainForm->Timer->Enabled());
  // In milliseconds, so one tick a minute.
  EXPECT_EQ(MainForm->Timer->Interval(), 60000u);
  // The handler is already attached although the timer is off; enabling the timer is all that is
  // needed for ticks to reach it.
  EXPECT_TRUE(static_cast<bool>(MainForm->Timer->OnTimer()));
  // No system timer exists on the timer's window: there is none to stop.
  EXPECT_FALSE(KillTimer(MainForm->Timer->WindowHandle(), TTimer::TimerId));
}

TEST_F(MainFormTest, WindowIsOwnedByTheApplicationWindowWithAFixedFrame) {
  HWND form = MainForm->Handle();
  EXPECT_EQ(GetWindow(form, GW_OWNER), Application->Handle());
  EXPECT_TRUE(HasStyle(form, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX));
  EXPECT_FALSE(HasStyle(form, WS_MAXIMIZEBOX));
  EXPECT_FALSE(HasStyle(form, WS_THICKFRAME));
  EXPECT_EQ(ClassOf(form), "TMainForm");
  RECT outer;
  GetWindowRect(form, &outer);
  EXPECT_EQ(outer.left, designtest::Design().left);
  EXPECT_EQ(outer.top, designtest::Design().top);
}

TEST_F(MainFormTest, ClientAreaAndEveryControlAtItsPlaceAt96Dpi) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  ASSERT_EQ(dpi, 96);

  RECT client;
  GetClientRect(MainForm->Handle(), &client);
  const designtest::DesignedWindow& design = designtest::Design();
  EXPECT_EQ(client.right - client.left, design.clientWidth);
  EXPECT_EQ(client.bottom - client.top, design.clientHeight);

  for (const designtest::DesignedControl& designed : design.controls) {
    SCOPED_TRACE(designed.name);
    auto* control = dynamic_cast<TWinControl*>(MainForm->FindComponent(designed.name));
    ASSERT_NE(control, nullptr);
    const RECT actual = RectInParent(control->Handle());
    EXPECT_EQ(actual.left, designed.left);
    EXPECT_EQ(actual.top, designed.top);
    EXPECT_EQ(actual.right - actual.left, designed.width);
    EXPECT_EQ(actual.bottom - actual.top, designed.height);
  }
  EXPECT_EQ(GetParent(MainForm->Panel1->Handle()), MainForm->Handle());
  EXPECT_EQ(GetParent(MainForm->StartButton->Handle()), MainForm->Panel1->Handle());
  EXPECT_EQ(GetParent(MainForm->TimeEdit->Handle()), MainForm->Panel1->Handle());

  // The label has no window: its place is the one its parent paints it at. With AutoSize its size
  // follows its caption in Tahoma, 11 pixels: 50 x 13 with Windows' Tahoma, whose place Wine's
  // own tahoma.ttf takes here with wider letters, so the width is measured, not taken from the table.
  EXPECT_EQ(MainForm->Label1->Parent(), MainForm->Panel1);
  EXPECT_EQ(MainForm->Label1->Left(), design.labelLeft);
  EXPECT_EQ(MainForm->Label1->Top(), design.labelTop);
  EXPECT_EQ(MainForm->Label1->Height(), design.labelHeight);
  HFONT tahoma = CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Tahoma");
  screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, tahoma);
  char face[64] = {};
  GetTextFaceA(screen, sizeof face, face);
  SIZE caption = {};
  GetTextExtentPoint32A(screen, "Uhrzeiten:", 10, &caption);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  DeleteObject(tahoma);
  EXPECT_STREQ(face, "Tahoma");
  EXPECT_EQ(MainForm->Label1->Width(), caption.cx);
}

TEST_F(MainFormTest, TabOrderAndTabStops) {
  std::vector<TWinControl*> expected;
  for (const std::string& name : designtest::Design().tabStops)
    expected.push_back(dynamic_cast<TWinControl*>(MainForm->FindComponent(name)));
  EXPECT_EQ(MainForm->Panel1->TabList(), expected);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i]->Name());
    EXPECT_EQ(expected[i]->TabOrder(), static_cast<int>(i));
    EXPECT_TRUE(HasStyle(expected[i]->Handle(), WS_TABSTOP));
  }
  EXPECT_EQ(MainForm->Panel1->TabOrder(), 0);
  EXPECT_FALSE(HasStyle(MainForm->Panel1->Handle(), WS_TABSTOP));
}

TEST_F(MainFormTest, ListBoxIsUnsortedSingleSelectionWithoutHorizontalScrolling) {
  HWND list = MainForm->TimeListBox->Handle();
  EXPECT_EQ(ClassOf(list), "TListBox");
  const DWORD style = static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE));
  // With LBS_SORT the list box would put added strings in alphabetical order instead of at the
  // end.
  EXPECT_FALSE(style & LBS_SORT);
  // LB_SETCURSEL and LB_GETCURSEL, which these tests use throughout, are meant for
  // single-selection lists.
  EXPECT_FALSE(style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
  // Without this style Windows shrinks the list box to a whole number of rows, and its height
  // would not stay at the 97 pixels of the description.
  EXPECT_TRUE(style & LBS_NOINTEGRALHEIGHT);
  EXPECT_FALSE(style & WS_HSCROLL);
  EXPECT_EQ(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0), 0);
}

// Add appends the edit box's text unchanged; the edit box keeps it.
struct AddCase {
  const char* name;
  const char* text;  // null: the text of the form description
  int presses;
  std::vector<std::string> entries;
};

void PrintTo(const AddCase& c, std::ostream* out) { *out << c.name; }

class AddTest : public MainFormTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddTest, AppendsTheEditTextUnchanged) {
  const AddCase& c = GetParam();
  // Null and "" are different cases: null leaves the box as the form built it, "" empties it.
  if (c.text) SetWindowTextA(MainForm->TimeEdit->Handle(), c.text);
  const std::string before = WindowText(MainForm->TimeEdit->Handle());
  // An index of -1 clears the selection, so the LB_ERR at the end shows that Add selects nothing
  // by itself.
  SendMessageA(MainForm->TimeListBox->Handle(), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  for (int i = 0; i < c.presses; ++i) SendClick(MainForm->AddButton);
  EXPECT_EQ(Entries(), c.entries);
  EXPECT_EQ(WindowText(MainForm->TimeEdit->Handle()), before);
  EXPECT_EQ(SendMessageA(MainForm->TimeListBox->Handle(), LB_GETCURSEL, 0, 0), LB_ERR) << "no selection follows";
}

// An empty edit box still adds an entry, {""} and not {}, and a repeated text is added again: two
// presses with "07:30" give two equal entries.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddTest,
    ::testing::Values(AddCase{"RightAfterStartUp", nullptr, 1, {"HH:MM"}},
                      AddCase{"EmptyEditBox", "", 1, {""}},
                      AddCase{"Twice", "07:30", 2, {"07:30", "07:30"}},
                      AddCase{"SpacesStay", " 07:30 ", 1, {" 07:30 "}},
                      AddCase{"AnyText", "Mittag!", 1, {"Mittag!"}}),
    [](const ::testing::TestParamInfo<AddCase>& param) { return std::string(param.param.name); });

TEST_F(MainFormTest, AddAppendsAtTheEndAndKeepsTheSelection) {
  // "b", "a" and then "0" run against alphabetical order, so a sorted list or an insertion at the
  // top would change the result.
  AddEntries({"b", "a"});
  SendMessageA(MainForm->TimeListBox->Handle(), LB_SETCURSEL, 0, 0);
  SetWindowTextA(MainForm->TimeEdit->Handle(), "0");
  SendClick(MainForm->AddButton);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"b", "a", "0"}));
  EXPECT_EQ(SendMessageA(MainForm->TimeListBox->Handle(), LB_GETCURSEL, 0, 0), 0);
}

// Del removes the selected entry only; afterwards nothing is selected.
struct DelCase {
  const char* name;
  std::vector<std::string> entries;
  int selected;  // -1: none
  std::vector<std::string> after;
};

void PrintTo(const DelCase& c, std::ostream* out) { *out << c.name; }

class DelTest : public MainFormTest, public ::testing::WithParamInterface<DelCase> {};

TEST_P(DelTest, RemovesTheSelectedEntryOnly) {
  const DelCase& c = GetParam();
  AddEntries(c.entries);
  // For the cases with -1 the cast gives the value that clears the selection.
  SendMessageA(MainForm->TimeListBox->Handle(), LB_SETCURSEL, static_cast<WPARAM>(c.selected), 0);
  SendClick(MainForm->DelButton);
  EXPECT_EQ(Entries(), c.after);
  EXPECT_EQ(SendMessageA(MainForm->TimeListBox->Handle(), LB_GETCURSEL, 0, 0), LB_ERR);
  // With the selection gone, a second Del does nothing.
  SendClick(MainForm->DelButton);
  // In "Middle", index 1 removes "08:00" and leaves "07:30" and "09:00". If the selection moved to
  // a neighbour, this second press would remove one of those too.
  EXPECT_EQ(Entries(), c.after);
}

// "OneOfTwoEqual" shows that a single entry goes and not all with the same text; which of the two
// went cannot be told from the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, DelTest,
    ::testing::Values(DelCase{"EmptyList", {}, -1, {}},
                      DelCase{"NoSelection", {"07:30", "08:00", "09:00"}, -1, {"07:30", "08:00", "09:00"}},
                      DelCase{"First", {"07:30", "08:00", "09:00"}, 0, {"08:00", "09:00"}},
                      DelCase{"Middle", {"07:30", "08:00", "09:00"}, 1, {"07:30", "09:00"}},
                      DelCase{"Last", {"07:30", "08:00", "09:00"}, 2, {"07:30", "08:00"}},
                      DelCase{"OneOfTwoEqual", {"07:30", "07:30"}, 1, {"07:30"}}),
    [](const ::testing::TestParamInfo<DelCase>& param) { return std::string(param.param.name); });

// Start and Stop switch the buttons and the timer; ticks come one interval after Start.
class StartStopTest : public MainFormTest {
 protected:
  // The base class comes first because MainForm is used right after it. The interval drops from a
  // minute to 300 ms, and the form's own handler is wrapped, not replaced: each tick is noted
  // before the scan, so the scan's duration does not count, and then handled as usual.
  void SetUp() override {
    MainFormTest::SetUp();
    MainForm->Timer->SetInterval(Interval);
    const TNotifyEvent scan = MainForm->Timer->OnTimer();
    MainForm->Timer->SetOnTimer([this, scan](TObject* sender) {
      ticks.push_back(timeGetTime());
      scan(sender);
    });
  }

  static constexpr DWORD Interval = 300;
  std::vector<DWORD> ticks;
};

TEST_F(StartStopTest, StartAndStopSwitchButtonsAndTimer) {
  SendClick(MainForm->StartButton);
  EXPECT_TRUE(ScheduleShows(true));

  SendClick(MainForm->StopButton);
  EXPECT_TRUE(ScheduleShows(false));
  EXPECT_FALSE(KillTimer(MainForm->Timer->WindowHandle(), TTimer::TimerId)) << "Stop left a system timer running";
  PumpFor(2 * Interval);
  EXPECT_TRUE(ticks.empty());
}

TEST_F(StartStopTest, FirstTickComesOneIntervalAfterStart) {
  // Taken before the click, so the measured times include the handling of Start and no tick can
  // look earlier than it was.
  const DWORD start = timeGetTime();
  SendClick(MainForm->StartButton);
  // Has to be fatal: the lines below read ticks[0] to ticks[2].
  ASSERT_TRUE(PumpUntil([&] { return ticks.size() >= 3; }, 10 * Interval));
  SendClick(MainForm->StopButton);
  // With 300 ms the first tick must fall between 280 and 600 ms after Start. The differences are
  // unsigned, so they stay right even if timeGetTime wraps round in between.
  EXPECT_GE(ticks[0] - start, Interval - 20) << "a tick came at once";
  EXPECT_LE(ticks[0] - start, Interval + 300);
  // Measured from Start, not from the tick before: a tick that a busy machine dispatches late
  // makes the gap to the next one shorter, but no tick comes before its time.
  EXPECT_GE(ticks[1] - start, 2 * Interval - 40);
  // The tolerance is 40 ms here as for the second tick: at least 560 ms for the second and 860 ms
  // for the third.
  EXPECT_GE(ticks[2] - start, 3 * Interval - 40);
}

TEST_F(StartStopTest, StopThenStartBeginsTheIntervalAgain) {
  SendClick(MainForm->StartButton);
  // Uses up 200 ms of the first interval. A timer that survived Stop would tick about 100 ms after
  // the restart, well below the 280 ms required.
  PumpFor(Interval * 2 / 3);
  SendClick(MainForm->StopButton);
  const DWORD restart = timeGetTime();
  SendClick(MainForm->StartButton);
  ASSERT_TRUE(PumpUntil([&] { return !ticks.empty(); }, 10 * Interval));
  SendClick(MainForm->StopButton);
  EXPECT_GE(ticks[0] - restart, Interval - 20) << "the tick of the first Start came";
  EXPECT_LE(ticks[0] - restart, Interval + 300);
}

TEST_F(StartStopTest, ScanOfAnEmptyListReadsNoClock) {
  ScopedFakeRegionAndClock fake;
  SendClick(MainForm->StartButton);
  ASSERT_TRUE(PumpUntil([&] { return !ticks.empty(); }, 10 * Interval));
  SendClick(MainForm->StopButton);
  // Even with a tick handled, the count stays at zero: the scan does not read the clock up front,
  // only for entries.
  EXPECT_EQ(Clock().reads, 0);
}

TEST_F(StartStopTest, ScanReadsTheClockOncePerEntry) {
  ScopedFakeRegionAndClock fake;
  Clock().reading = {9, 0, 0};  // "09:00:00": none of the entries matches, no click is sent
  AddEntries({"07:30", "", "09:00:00"});
  SendClick(MainForm->StartButton);
  ASSERT_TRUE(PumpUntil([&] { return !ticks.empty(); }, 10 * Interval));
  // Stop follows the first tick directly, since another scan would raise the count from 3 to 6.
  SendClick(MainForm->StopButton);
  // Three entries, three reads; the empty entry costs one as well.
  EXPECT_EQ(Clock().reads, 3);
}

}  // namespace
}  // namespace wintest
