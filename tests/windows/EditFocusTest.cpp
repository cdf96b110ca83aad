// The edit box's selection on each way the focus can reach it: Tab and Shift+Tab from another
// control select the whole text, so that typing replaces it; a click places the caret; the return
// of the focus on re-activation, on restore and after an exception box leaves caret and selection
// as they were. Each case ends by typing a key, which shows what the selection was for.

#include "DesktopSupport.h"
#include "MessageBoxWatcher.h"
#include "description/Exceptions.h"

namespace wintest {
namespace {

using Selection = std::pair<DWORD, DWORD>;

HWND Edit() { return MainForm->TimeEdit->Handle(); }

Selection EditSelection() {
  DWORD start = 0, end = 0;
  SendMessageA(Edit(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

// Moves that bring the focus into the edit box.
void TabForwards() { PressKey(VK_TAB); }
void TabBackwards() { PressKey(VK_TAB, true); }

void ClickRightOfTheText() {
  RECT edit;
  GetWindowRect(Edit(), &edit);
  const POINT at = {edit.right - 8, (edit.top + edit.bottom) / 2};
  ClickAt(at);
}

void MinimiseAndRestore() {
  SendMessageA(Application->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  PumpFor(100);
  SendMessageA(Application->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
}

// Another window takes the activation, then the main form gets it back.
void DeactivateAndReactivate() {
  HWND other = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "other", WS_POPUP | WS_VISIBLE | WS_CAPTION, 100, 100, 200,
                               100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  BringToForeground(other);
  PumpUntil([] { return GetFocus() != Edit(); }, 1000);
  BringToForeground(MainForm->Handle());
  DestroyWindow(other);
}

void ExceptionBox() {
  MessageBoxWatcher::Filter filter;
  filter.owner = Application->Handle();
  MessageBoxWatcher watcher(filter);
  Application->HandleException(std::make_exception_ptr(Exception("Fehler")));
}

struct FocusCase {
  const char* name;
  const char* from;  // the control that has the focus before; in the edit box the caret is at 2
  void (*move)();
  Selection selection;  // in the edit box once it has the focus
  const char* typed;    // its text after typing "7"
};

void PrintTo(const FocusCase& c, std::ostream* out) { *out << c.name; }

class EditFocusTest : public DesktopFormTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(EditFocusTest, SelectionFollowsTheWayTheFocusCame) {
  const FocusCase& c = GetParam();
  ASSERT_TRUE(BringToForeground(MainForm->Handle()));
  auto* from = static_cast<TWinControl*>(MainForm->FindComponent(c.from));
  from->SetFocus();
  ASSERT_EQ(GetFocus(), from->Handle());
  if (from == MainForm->TimeEdit) SendMessageA(Edit(), EM_SETSEL, 2, 2);

  c.move();
  ASSERT_TRUE(PumpUntil([] { return GetFocus() == Edit(); }, 2000)) << "the focus did not reach the edit box";
  PumpFor(50);
  EXPECT_EQ(EditSelection(), c.selection);

  PressKey('7');
  EXPECT_TRUE(PumpUntil([&] { return WindowText(Edit()) == c.typed; }, 1000)) << WindowText(Edit());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EditFocusTest,
    ::testing::Values(FocusCase{"Tab", "DelButton", &TabForwards, {0, 5}, "7"},
                      FocusCase{"ShiftTab", "StartButton", &TabBackwards, {0, 5}, "7"},
                      FocusCase{"Click", "AddButton", &ClickRightOfTheText, {5, 5}, "HH:MM7"},
                      FocusCase{"Reactivation", "TimeEdit", &DeactivateAndReactivate, {2, 2}, "HH7:MM"},
                      FocusCase{"Restore", "TimeEdit", &MinimiseAndRestore, {2, 2}, "HH7:MM"},
                      FocusCase{"AfterExceptionBox", "TimeEdit", &ExceptionBox, {2, 2}, "HH7:MM"}),
    [](const ::testing::TestParamInfo<FocusCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace wintest
