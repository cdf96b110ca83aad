// The application object: its title and window, and the ends of the program (close, log-off).

#include "TestSupport.h"

namespace wintest {
namespace {

bool QuitIsPending() {
  MSG message;
  return PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
}

TEST_F(MainFormTest, ApplicationTitleFollowsTheTestProgramsFileName) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  const std::string file = std::string(path).substr(std::string(path).rfind('\\') + 1);
  ASSERT_EQ(_stricmp(file.c_str(), "morvane_windows_tests.exe"), 0) << path;
  // Cut at the first full stop, every character after the first in lower case; the first stays.
  EXPECT_EQ(Application->Title(), "morvane_windows_tests");
}

TEST_F(MainFormTest, ApplicationWindowCarriesTitleAndIcon) {
  HWND window = Application->Handle();
  EXPECT_EQ(ClassOf(window), "TApplication");
  EXPECT_EQ(WindowText(window), Application->Title());
  EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
  ASSERT_NE(Application->Icon(), nullptr) << "MAINICON is not among the resources";
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_BIG, 0)), Application->Icon());
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(MainForm->Handle(), WM_GETICON, ICON_BIG, 0)), Application->Icon());
  ICONINFO info = {};
  ASSERT_TRUE(GetIconInfo(Application->Icon(), &info));
  BITMAP bitmap = {};
  GetObjectA(info.hbmMask, sizeof bitmap, &bitmap);
  EXPECT_EQ(bitmap.bmWidth, 32);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
}

// Every way of closing the main window posts WM_QUIT; the window stays until the loop has ended.
struct CloseCase {
  const char* name;
  bool toApplicationWindow;
  UINT message;
  WPARAM wParam;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class CloseTest : public MainFormTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseTest, PostsQuitAndTheWindowStays) {
  const CloseCase& c = GetParam();
  ASSERT_FALSE(QuitIsPending());
  HWND target = c.toApplicationWindow ? Application->Handle() : MainForm->Handle();
  SendMessageA(target, c.message, c.wParam, 0);

  EXPECT_TRUE(QuitIsPending());
  EXPECT_FALSE(Application->Terminated()) << "only removing WM_QUIT sets the flag";
  EXPECT_TRUE(IsWindow(MainForm->Handle()));
  EXPECT_TRUE(IsWindowVisible(MainForm->Handle()));

  Application->ProcessMessages();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(QuitIsPending());
  EXPECT_TRUE(IsWindowVisible(MainForm->Handle()));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, CloseTest,
    ::testing::Values(CloseCase{"CloseBox", false, WM_CLOSE, 0},
                      CloseCase{"SystemMenuClose", false, WM_SYSCOMMAND, SC_CLOSE},
                      CloseCase{"TaskbarButtonClose", true, WM_CLOSE, 0},
                      CloseCase{"TaskbarButtonSystemMenuClose", true, WM_SYSCOMMAND, SC_CLOSE}),
    [](const ::testing::TestParamInfo<CloseCase>& param) { return std::string(param.param.name); });

// Removing WM_QUIT sets the flag and the pass goes on: what is queued behind the quit message is
// still handled by the same pass, as it would be during a hold.
TEST_F(MainFormTest, DispatchPassGoesOnAfterTheQuitMessage) {
  Application->ProcessMessages();  // whatever showing the form left
  SetEditText("07:30");
  ASSERT_TRUE(PostMessageA(nullptr, WM_QUIT, 0, 0));  // queued in order, ahead of the click
  PostClick(MainForm->AddButton);

  Application->ProcessMessages();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(Entries(), std::vector<std::string>{"07:30"}) << "the click behind WM_QUIT was not dispatched";
}

TEST_F(MainFormTest, DispatchPassRepaintsAfterTheEndRequest) {
  Application->ProcessMessages();
  // The end request's quit message is taken before any repaint, so the pass meets it first.
  Application->Terminate();
  InvalidateRect(MainForm->Handle(), nullptr, FALSE);
  ASSERT_TRUE(GetUpdateRect(MainForm->Handle(), nullptr, FALSE));

  Application->ProcessMessages();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(GetUpdateRect(MainForm->Handle(), nullptr, FALSE)) << "the form was not repainted in the pass";
  EXPECT_FALSE(QuitIsPending());
}

TEST_F(MainFormTest, LogOffIsConsentedAndSetsTheFlagWithoutAQuitMessage) {
  EXPECT_TRUE(SendMessageA(MainForm->Handle(), WM_QUERYENDSESSION, 0, 0));
  EXPECT_TRUE(SendMessageA(Application->Handle(), WM_QUERYENDSESSION, 0, 0));
  SendMessageA(Application->Handle(), WM_ENDSESSION, FALSE, 0);
  EXPECT_FALSE(Application->Terminated()) << "the session goes on";
  SendMessageA(Application->Handle(), WM_ENDSESSION, TRUE, 0);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(QuitIsPending());
}

TEST_F(MainFormTest, RunEndsAfterTheQuitMessage) {
  PostMessageA(MainForm->Handle(), WM_CLOSE, 0, 0);
  // Minimised without activation: the tests that share a display take no foreground from each other.
  Application->Run(SW_SHOWMINNOACTIVE);
  EXPECT_TRUE(Application->Terminated());
  EXPECT_TRUE(IsWindowVisible(MainForm->Handle()));
}

}  // namespace
}  // namespace wintest
