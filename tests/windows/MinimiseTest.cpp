// Minimising hides the main form and minimises the application window; restoring the application
// window brings the form back with its focus. The schedule goes on meanwhile.

#include "DesktopSupport.h"

namespace wintest {
namespace {

struct MinimiseCase {
  const char* name;
  bool fromApplicationWindow;  // the taskbar button's minimise rather than the form's minimise box
};

void PrintTo(const MinimiseCase& c, std::ostream* out) { *out << c.name; }

class MinimiseTest : public DesktopFormTest, public ::testing::WithParamInterface<MinimiseCase> {};

TEST_P(MinimiseTest, MinimiseHidesTheFormAndRestoreBringsItBack) {
  HWND form = MainForm->Handle(), application = Application->Handle();
  // Only the foreground window's controls can hold the keyboard focus that this test follows.
  ASSERT_TRUE(BringToForeground(form));
  MainForm->AddButton->SetFocus();
  ASSERT_EQ(GetFocus(), MainForm->AddButton->Handle());
  RECT before;
  GetWindowRect(form, &before);

  // The same command goes to either window, and both ways must end in the same state.
  SendMessageA(GetParam().fromApplicationWindow ? application : form, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  PumpFor(100);
  // The form is hidden, not turned into an icon; only the application window is minimised. The
  // form's window lives on, so its controls and their state are kept.
  EXPECT_FALSE(IsWindowVisible(form));
  EXPECT_TRUE(IsIconic(application));
  EXPECT_TRUE(IsWindow(form));

  // Restoring goes through the application window in both cases, since the form is hidden.
  SendMessageA(application, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == MainForm->AddButton->Handle(); }, 2000))
      << "the focus did not come back to the control that had it";
  EXPECT_TRUE(IsWindowVisible(form));
  EXPECT_FALSE(IsIconic(application));
  EXPECT_FALSE(IsIconic(form));
  RECT after;
  GetWindowRect(form, &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
}

INSTANTIATE_TEST_SUITE_P(Ways, MinimiseTest,
                         ::testing::Values(MinimiseCase{"MinimiseBox", false}, MinimiseCase{"TaskbarButton", true}),
                         [](const ::testing::TestParamInfo<MinimiseCase>& param) { return std::string(param.param.name); });

TEST_F(DesktopFormTest, TicksGoOnWhileMinimised) {
  int ticks = 0;
  MainForm->Timer->SetInterval(200);
  const TNotifyEvent scan = MainForm->Timer->OnTimer();
  // Counts and then calls the form's own handler, so the real scan runs while the form is hidden.
  MainForm->Timer->SetOnTimer([&](TObject* sender) {
    ++ticks;
    scan(sender);
  });
  SendClick(MainForm->StartButton);
  SendMessageA(MainForm->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ASSERT_FALSE(IsWindowVisible(MainForm->Handle()));
  // Three ticks at 200 ms take about 600 ms, which leaves ample room within the limit of 3000.
  EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }, 3000));
  // Checked again after the ticks, because a scan must not bring the form back.
  EXPECT_FALSE(IsWindowVisible(MainForm->Handle()));
  SendClick(MainForm->StopButton);
  SendMessageA(Application->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  PumpFor(100);
}

}  // namespace
}  // namespace wintest
