// Keyboard and focus with synthesised key strokes and clicks: the tab order, Enter and Space on
// buttons, the focus after a focused button is disabled, and the edit box's selection.

#include "DesignedWindow.h"
#include "DesktopSupport.h"
#include "MessageBoxWatcher.h"
#include "description/Exceptions.h"

namespace wintest {
namespace {

// GetFocus only knows the focus of the calling thread, so "(none)" also comes back while another
// thread's window has it. The form is compared first and gets a fixed name; other windows give
// their component name, or their window class when no TWinControl belongs to the handle.
std::string FocusName() {
  HWND focus = GetFocus();
  if (!focus) return "(none)";
  if (focus == MainForm->Handle()) return "MainForm";
  if (TWinControl* control = TWinControl::FromHandle(focus)) return control->Name();
  return "(other " + ClassOf(focus) + ")";
}

// Waits for the focus to reach `name`; the failure says where it is instead.
::testing::AssertionResult FocusBecomes(const std::string& name) {
  // The name is read again for the failure text, so the message shows where the focus is after the
  // wait, not where it was at the start.
  if (PumpUntil([&] { return FocusName() == name; }, 1000)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected the focus on " << name << ", found it on " << FocusName();
}

// Returns {start, end}, where end is the position after the last selected character: "HH:MM" fully
// selected gives {0, 5}, and a bare caret gives two equal numbers.
std::pair<DWORD, DWORD> EditSelection() {
  DWORD start = 0, end = 0;
  SendMessageA(MainForm->TimeEdit->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

using KeyboardTest = DesktopFormTest;

TEST_F(KeyboardTest, FirstActivationFocusesTheStartButton) {
  InForeground([] { EXPECT_TRUE(FocusBecomes("StartButton")); });
}

// Tab and Shift+Tab go through the enabled tab stops in tab order and wrap around.
struct TabCase {
  const char* name;
  bool stopEnabled;
  bool backwards;
  int further;  // Tabs past the first lap, back at StartButton
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const TabCase& c, std::ostream* out) { *out << c.name; }

class TabOrderTest : public KeyboardTest, public ::testing::WithParamInterface<TabCase> {};

TEST_P(TabOrderTest, TabMovesThroughTheEnabledTabStops) {
  const TabCase& c = GetParam();
  InForeground([&] {
    MainForm->StopButton->SetEnabled(c.stopEnabled);
    ASSERT_TRUE(FocusBecomes(designtest::Design().tabStops.front()));
    const std::vector<std::string> disabled = c.stopEnabled ? std::vector<std::string>{} : std::vector<std::string>{"StopButton"};
    for (const std::string& expected : designtest::TabWalk(disabled, c.backwards, c.further)) {
      PressKey(VK_TAB, c.backwards);
      ASSERT_TRUE(FocusBecomes(expected));
    }
  });
}

INSTANTIATE_TEST_SUITE_P(
    Orders, TabOrderTest,
    ::testing::Values(
        TabCase{"StopDisabled", false, false, 0}, TabCase{"AllEnabled", true, false, 1},
        TabCase{"ShiftTab", false, true, 0}, TabCase{"ShiftTabAllEnabled", true, true, 0}),
    [](const ::testing::TestParamInfo<TabCase>& param) { return std::string(param.param.name); });

// Enter or Space on the focused button presses it.
struct PressCase {
  const char* name;
  BYTE key;
};

void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }

class KeyPressesButtonTest : public KeyboardTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(KeyPressesButtonTest, FocusedButtonIsPressed) {
  InForeground([&] {
    // Add suits this check because each press leaves one countable entry in the list.
    MainForm->AddButton->SetFocus();
    ASSERT_TRUE(FocusBecomes("AddButton"));
    PressKey(GetParam().key);
    EXPECT_TRUE(PumpUntil([] { return !Entries().empty(); }, 1000));
    // The wait above ends with the first entry. This pause gives a second press from the same key
    // stroke time to show up before the entries are compared.
    PumpFor(100);
    EXPECT_EQ(Entries(), std::vector<std::string>{"HH:MM"}) << "pressed once";
    EXPECT_TRUE(FocusBecomes("AddButton"));
  });
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyPressesButtonTest,
                         ::testing::Values(PressCase{"Enter", VK_RETURN}, PressCase{"Space", VK_SPACE}),
                         [](const ::testing::TestParamInfo<PressCase>& param) { return std::string(param.param.name); });

// In the list box and the edit box, Enter, Escape and Delete press nothing: no button is Default or
// Cancel, and the list box's Delete key removes nothing.
struct NothingCase {
  const char* name;
  // Used both to find the component and to compare with FocusName(), so it must be the name of a
  // TWinControl on the main form.
  const char* control;
  BYTE key;
};

void PrintTo(const NothingCase& c, std::ostream* out) { *out << c.name; }

class KeyPressesNothingTest : public KeyboardTest, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(KeyPressesNothingTest, NoButtonIsPressed) {
  const NothingCase& c = GetParam();
  InForeground([&] {
    AddEntries({"07:30"});
    // The entry is selected so that a Delete key or a pressed Del button would have something to
    // remove.
    SendMessageA(MainForm->TimeListBox->Handle(), LB_SETCURSEL, 0, 0);
    static_cast<TWinControl*>(MainForm->FindComponent(c.control))->SetFocus();
    ASSERT_TRUE(FocusBecomes(c.control));
    PressKey(c.key);
    // There is no event to wait for when nothing should happen, so a fixed time passes before the
    // checks.
    PumpFor(300);
    // One comparison covers two buttons: Add would leave a second entry, Del an empty list. The
    // two checks after it cover Start.
    EXPECT_EQ(Entries(), std::vector<std::string>{"07:30"});
    EXPECT_TRUE(IsWindowEnabled(MainForm->StartButton->Handle())) << "Start was pressed";
    EXPECT_FALSE(MainForm->Timer->Enabled());
    EXPECT_TRUE(FocusBecomes(c.control));
  });
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPressesNothingTest,
    ::testing::Values(NothingCase{"EnterInTheEditBox", "TimeEdit", VK_RETURN},
                      NothingCase{"EscapeInTheEditBox", "TimeEdit", VK_ESCAPE},
                      NothingCase{"EnterInTheList", "TimeListBox", VK_RETURN},
                      NothingCase{"EscapeInTheList", "TimeListBox", VK_ESCAPE},
                      NothingCase{"DeleteInTheList", "TimeListBox", VK_DELETE}),
    [](const ::testing::TestParamInfo<NothingCase>& param) { return std::string(param.param.name); });

// Start and Stop disable themselves, however they are pressed: the focus goes to the form, and the
// next Tab focuses the first enabled tab stop.
struct DisablingCase {
  const char* name;
  bool running;        // the schedule runs before the press
  const char* button;  // the button pressed
  BYTE key;            // pressed on the focused button; 0: clicked with the mouse, the focus on Add
  const char* tabbed;  // what the Tab after it focuses
};

void PrintTo(const DisablingCase& c, std::ostream* out) { *out << c.name; }

class DisablingPressTest : public KeyboardTest, public ::testing::WithParamInterface<DisablingCase> {};

TEST_P(DisablingPressTest, LeavesTheFocusToTheFormAndTabFocusesTheFirstEnabledStop) {
  const DisablingCase& c = GetParam();
  InForeground([&] {
    if (c.running) SendClick(MainForm->StartButton);
    auto* button = static_cast<TWinControl*>(MainForm->FindComponent(c.button));
    if (c.key) {
      button->SetFocus();
      ASSERT_TRUE(FocusBecomes(c.button));
      PressKey(c.key);
    } else {
      MainForm->AddButton->SetFocus();
      const POINT at = CenterOf(button->Handle());
      ASSERT_EQ(WindowFromPoint(at), button->Handle()) << c.button << " is covered";
      ClickAt(at);
    }
    ASSERT_TRUE(PumpUntil([&] { return MainForm->Timer->Enabled() != c.running; }, 1000)) << c.button << " was not pressed";
    EXPECT_TRUE(FocusBecomes("MainForm"));
    PressKey(VK_TAB);
    EXPECT_TRUE(FocusBecomes(c.tabbed));
  });
}

INSTANTIATE_TEST_SUITE_P(Presses, DisablingPressTest,
                         ::testing::Values(DisablingCase{"EnterOnStart", false, "StartButton", VK_RETURN, "StopButton"},
                                           DisablingCase{"SpaceOnStop", true, "StopButton", VK_SPACE, "StartButton"},
                                           DisablingCase{"ClickOnStart", false, "StartButton", 0, "StopButton"}),
                         [](const ::testing::TestParamInfo<DisablingCase>& param) { return std::string(param.param.name); });

TEST_F(KeyboardTest, MouseClickInTheEditBoxPlacesTheCaret) {
  InForeground([] {
    MainForm->AddButton->SetFocus();
    RECT edit;
    GetWindowRect(MainForm->TimeEdit->Handle(), &edit);
    // Eight pixels in from the right edge and halfway down, in screen coordinates as
    // WindowFromPoint needs them.
    const POINT at = {edit.right - 8, (edit.top + edit.bottom) / 2};
    ASSERT_EQ(WindowFromPoint(at), MainForm->TimeEdit->Handle()) << "the edit box is covered";
    ClickAt(at);
    ASSERT_TRUE(FocusBecomes("TimeEdit"));
    PumpFor(100);
    const auto selection = EditSelection();
    // Only the empty selection is checked, not the caret's position, which would depend on the
    // font.
    EXPECT_EQ(selection.first, selection.second) << "the text was selected";
  });
}

TEST_F(KeyboardTest, FocusGoesBackWhereItWasAfterTheExceptionBox) {
  InForeground([] {
    MainForm->AddButton->SetFocus();
    ASSERT_TRUE(FocusBecomes("AddButton"));
    MessageBoxWatcher::Filter filter;
    filter.owner = Application->Handle();
    filter.watched = MainForm->Handle();
    // The watcher has to run before the exception is handled: this thread is held by the open box
    // until the watcher's thread dismisses it.
    MessageBoxWatcher watcher(filter);
    Application->HandleException(std::make_exception_ptr(Exception("Fehler")));
    ASSERT_EQ(watcher.Count(), 1u);
    // The form must be disabled while the box is open and enabled again afterwards; a disabled
    // form could not take the focus back.
    EXPECT_TRUE(watcher.Boxes()[0].watchedDisabled);
    EXPECT_TRUE(IsWindowEnabled(MainForm->Handle()));
    EXPECT_TRUE(FocusBecomes("AddButton"));
  });
}

}  // namespace
}  // namespace wintest
