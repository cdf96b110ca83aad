// How Run shows the main form for each start show state.

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace wintest {
namespace {

// The application and its main form as start-up leaves them before Run: the form's window exists,
// hidden.
class StartShowStateTest : public ApplicationOnlyTest {
 protected:
  void SetUp() override {
    ApplicationOnlyTest::SetUp();
    Application->CreateForm(MainForm);
    // The tests read the visibility after Run, so the form must be hidden here for that to show
    // what Run did.
    ASSERT_FALSE(IsWindowVisible(MainForm->Handle()));
  }

  // Runs the loop with that state until the first iteration after the quit message.
  void RunWith(int showCommand) {
    // Queued before Run, because Run does not return until its loop ends: the form is shown first,
    // then the loop finds this message and finishes. The windows still exist afterwards and can be
    // examined.
    PostMessageA(MainForm->Handle(), WM_CLOSE, 0, 0);
    Application->Run(showCommand);
  }

  static RECT OuterRect() {
    RECT rect;
    GetWindowRect(MainForm->Handle(), &rect);
    return rect;
  }
};

struct NormalCase {
  const char* name;
  int showCommand;
};
void PrintTo(const NormalCase& normalCase, std::ostream* out) { *out << normalCase.name; }

class NormalStartTest : public StartShowStateTest, public ::testing::WithParamInterface<NormalCase> {};

TEST_P(NormalStartTest, ShowsTheFormNormallyAtItsDesignedPlace) {
  RunWith(GetParam().showCommand);
  EXPECT_TRUE(IsWindowVisible(MainForm->Handle()));
  EXPECT_FALSE(IsZoomed(MainForm->Handle()));
  EXPECT_FALSE(IsIconic(MainForm->Handle()));
  EXPECT_EQ(OuterRect().left, 411);
  EXPECT_EQ(OuterRect().top, 182);
}

// Minimize and Hide belong here too: a start with either is expected to show the form normally,
// unlike SW_SHOWMINNOACTIVE, which has its own test below.
INSTANTIATE_TEST_SUITE_P(States, NormalStartTest,
                         ::testing::Values(NormalCase{"Default", SW_SHOWDEFAULT}, NormalCase{"Normal", SW_SHOWNORMAL},
                                           NormalCase{"Minimize", SW_MINIMIZE}, NormalCase{"Hide", SW_HIDE}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StartShowStateTest, MaximisedShowsTheFormMaximisedWithItsControlsInPlace) {
  RunWith(SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsWindowVisible(MainForm->Handle()));
  EXPECT_TRUE(IsZoomed(MainForm->Handle())) << "shown maximised although it has no maximise box";
  // Measured relative to the parent, so the maximised form's own place on the screen does not
  // enter into the numbers.
  const RECT start = RectInParent(MainForm->StartButton->Handle());
  EXPECT_EQ(start.left, 14);
  EXPECT_EQ(start.top, 136);
  const RECT edit = RectInParent(MainForm->TimeEdit->Handle());
  EXPECT_EQ(edit.left, 120);
  EXPECT_EQ(edit.top, 72);
}

TEST_F(StartShowStateTest, MinimisedWithoutActivationShowsOnlyTheTaskbarButtonUntilRestored) {
  RunWith(SW_SHOWMINNOACTIVE);
  EXPECT_FALSE(IsWindowVisible(MainForm->Handle())) << "only the taskbar button is shown";
  EXPECT_TRUE(IsWindowVisible(Application->Handle()));
  EXPECT_TRUE(IsIconic(Application->Handle()));

  // Sent within the same thread, so the window procedure has run by the time the call returns and
  // the form can be checked at once, although the message loop has already ended.
  SendMessageA(Application->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(IsWindowVisible(MainForm->Handle()));
  EXPECT_FALSE(IsIconic(MainForm->Handle()));
  EXPECT_FALSE(IsZoomed(MainForm->Handle()));
  EXPECT_EQ(OuterRect().left, 411);
  EXPECT_EQ(OuterRect().top, 182);
}

}  // namespace
}  // namespace wintest
