// The click pulse with the real mouse_event and Delay: the press and release reach the window under
// the pointer, and the hold runs dispatch passes. The main form is there only to hold the
// foreground, which keeps the button events from going to another program's mouse capture.

#include "DesktopSupport.h"
#include "RecorderWindow.h"
#include "input/ClickPulse.h"

namespace wintest {
namespace {

class ClickPulseTest : public RecorderFormTest {
 protected:

  // Runs the pulse, then dispatches until its release has arrived.
  void Pulse() {
    inPulse = true;
    input::ClickPulse();
    inPulse = false;
    PumpUntil([&] { return recorder.Only(WM_LBUTTONUP).size() >= releases + 1; }, 1000);
    ++releases;
  }

  bool inPulse = false;
  std::size_t releases = 0;
};

TEST_F(ClickPulseTest, OnePressAndOneReleaseAbout100MsApartAtThePointer) {
  InForeground([&] {
    POINT before = {};
    GetCursorPos(&before);
    Pulse();
    POINT after = {};
    GetCursorPos(&after);

    const auto presses = recorder.Only(WM_LBUTTONDOWN), ups = recorder.Only(WM_LBUTTONUP);
    ASSERT_EQ(presses.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_LT(presses[0].time, ups[0].time);
    // Delay counts on GetTickCount, whose steps make a hold of 100 last 100 ms give or take a step.
    // Measured between the events' own stamps: a loaded machine may dispatch the press late.
    const DWORD held = ups[0].stamp - presses[0].stamp;
    EXPECT_GE(held, 80u);
    EXPECT_LE(held, 200u);
    // The pointer did not move; both events came at its place.
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(presses[0].at.x, RecorderSize / 2);
    EXPECT_EQ(presses[0].at.y, RecorderSize / 2);
    EXPECT_EQ(ups[0].at.x, RecorderSize / 2);
    EXPECT_EQ(ups[0].at.y, RecorderSize / 2);
    EXPECT_GE(GetKeyState(VK_LBUTTON), 0) << "the button is still down";
  });
}

TEST_F(ClickPulseTest, TwoPulsesFollowEachOtherWithoutPause) {
  InForeground([&] {
    Pulse();
    Pulse();
    const auto presses = recorder.Only(WM_LBUTTONDOWN), ups = recorder.Only(WM_LBUTTONUP);
    ASSERT_EQ(presses.size(), 2u);
    ASSERT_EQ(ups.size(), 2u);
    const auto events = recorder.Events();
    ASSERT_EQ(events.size(), 4u);
    const std::vector<UINT> order = {events[0].message, events[1].message, events[2].message, events[3].message};
    EXPECT_EQ(order, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_LE(ups[0].time, presses[1].time);
    // That the pulse adds no pause after its release is the logic test's to show, against its
    // seams: here the time between the two lies with this test's pumping and the machine's load
    // (140 ms once on a busy machine).
  });
}

TEST_F(ClickPulseTest, MessagePostedBeforeTheHoldIsDispatchedDuringIt) {
  InForeground([&] {
    bool dispatchedInPulse = false;
    recorder.OnEvent([&](const RecorderWindow::Event& event) {
      if (event.message == WM_TEST_POSTED) dispatchedInPulse = inPulse && recorder.Only(WM_LBUTTONUP).empty();
    });
    PostMessageA(recorder.Handle(), WM_TEST_POSTED, 0, 0);
    Pulse();
    ASSERT_EQ(recorder.Only(WM_TEST_POSTED).size(), 1u);
    EXPECT_TRUE(dispatchedInPulse) << "the posted message waited for the end of the hold";
    const auto presses = recorder.Only(WM_LBUTTONDOWN), ups = recorder.Only(WM_LBUTTONUP);
    ASSERT_EQ(presses.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_LE(recorder.Only(WM_TEST_POSTED)[0].time, presses[0].time + 20);
    EXPECT_GE(ups[0].stamp - presses[0].stamp, 80u) << "the hold was cut short";
  });
}

// WM_QUIT removed during the hold sets the terminate flag; it is not dispatched, the hold runs its
// full length and the release is sent.
struct QuitCase {
  const char* name;
  void (*post)(HWND recorder);
};

void PrintTo(const QuitCase& c, std::ostream* out) { *out << c.name; }

class QuitDuringHoldTest : public ClickPulseTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitDuringHoldTest, SetsTheFlagAndTheReleaseIsStillSent) {
  InForeground([&] {
    GetParam().post(recorder.Handle());
    ASSERT_FALSE(Application->Terminated());
    inPulse = true;
    input::ClickPulse();
    inPulse = false;
    EXPECT_TRUE(Application->Terminated());
    MSG message;
    EXPECT_FALSE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) << "WM_QUIT was left in the queue";
    PumpUntil([&] { return !recorder.Only(WM_LBUTTONUP).empty(); }, 1000);

    EXPECT_TRUE(recorder.Only(WM_QUIT).empty()) << "WM_QUIT was dispatched";
    const auto presses = recorder.Only(WM_LBUTTONDOWN), ups = recorder.Only(WM_LBUTTONUP);
    ASSERT_EQ(presses.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_GE(ups[0].stamp - presses[0].stamp, 80u) << "the hold was cut short";
  });
}

INSTANTIATE_TEST_SUITE_P(
    Ways, QuitDuringHoldTest,
    ::testing::Values(QuitCase{"PostQuitMessage", [](HWND) { PostQuitMessage(0); }},
                      QuitCase{"PostedToAWindow", [](HWND window) { PostMessageA(window, WM_QUIT, 0, 0); }}),
    [](const ::testing::TestParamInfo<QuitCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace wintest
