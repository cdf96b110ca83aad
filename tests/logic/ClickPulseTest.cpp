// The click pulse against a recording mouse and hold.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "input/ClickPulse.h"

namespace {

using input::ClickPulse;
using input::PulseSeams;

// Runs ClickPulse with its two seams, the mouse event and the hold, replaced by recorders that
// append to one list, so that a test compares the order of the calls and their arguments with an
// expected list. A test can set duringHold to act in the middle of a pulse, once to pulse again
// and once to throw.
struct Event {
  std::string what;  // "mouse" or "hold"
  std::uint32_t flags = 0;
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  std::uint32_t data = 0;
  std::uintptr_t extra = 0;
  std::int32_t ms = 0;

  bool operator==(const Event& other) const {
    return what == other.what && flags == other.flags && dx == other.dx && dy == other.dy &&
           data == other.data && extra == other.extra && ms == other.ms;
  }
};

void PrintTo(const Event& e, std::ostream* os) {
  *os << e.what << "(flags=" << e.flags << " dx=" << e.dx << " dy=" << e.dy << " data=" << e.data
      << " extra=" << e.extra << " ms=" << e.ms << ")";
}

// The zeros are part of the expectation: a pulse that passed a movement, data or extra value would
// differ from this event and fail.
Event Mouse(std::uint32_t flags) { return {"mouse", flags, 0, 0, 0, 0, 0}; }
Event Hold(std::int32_t ms) { return {"hold", 0, 0, 0, 0, 0, ms}; }

// MOUSEEVENTF_LEFTDOWN and MOUSEEVENTF_LEFTUP, written out so that a wrong constant shows.
constexpr std::uint32_t Down = 0x0002;
constexpr std::uint32_t Up = 0x0004;

class ClickPulseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    events.clear();
    duringHold = nullptr;
  }

  void MouseEvent(std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data, std::uintptr_t extra) {
    events.push_back({"mouse", flags, dx, dy, data, extra, 0});
  }

  void HoldFor(std::int32_t ms) {
    // Recorded before the hook runs, so that a nested pulse's events stand after this hold and a
    // hook that throws still leaves it in the list.
    events.push_back(Hold(ms));
    if (duringHold) duringHold();
  }

  void Pulse() {
    ClickPulse(PulseSeams{[this](std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data,
                                 std::uintptr_t extra) { MouseEvent(flags, dx, dy, data, extra); },
                          [this](std::int32_t ms) { HoldFor(ms); }});
  }

  std::vector<Event> events;
  std::function<void()> duringHold;
};

TEST_F(ClickPulseTest, PressHold100Release) {
  Pulse();
  EXPECT_EQ(events, (std::vector<Event>{Mouse(Down), Hold(100), Mouse(Up)}));
}

TEST_F(ClickPulseTest, TwoPulsesFollowEachOtherWithoutAPause) {
  Pulse();
  Pulse();
  // A pause between the pulses would show as a third hold, between the first release and the
  // second press.
  EXPECT_EQ(events,
            (std::vector<Event>{Mouse(Down), Hold(100), Mouse(Up), Mouse(Down), Hold(100), Mouse(Up)}));
}

TEST_F(ClickPulseTest, PulseDuringTheHoldIsReleasedBeforeTheOuterOne) {
  // A nested scan dispatched during the hold pulses while the outer button is still down.
  duringHold = [this] {
    // Cleared first, since the nested pulse holds too and would otherwise call this hook again
    // without end.
    duringHold = nullptr;
    Pulse();
  };
  Pulse();
  EXPECT_EQ(events,
            (std::vector<Event>{Mouse(Down), Hold(100), Mouse(Down), Hold(100), Mouse(Up), Mouse(Up)}));
}

TEST_F(ClickPulseTest, HoldLeftByAnExceptionSendsNoRelease) {
  duringHold = [] { throw std::runtime_error("dispatch failed"); };
  EXPECT_THROW(Pulse(), std::runtime_error);
  // The list ends at the hold: the exception leaves the pulse before its release is sent.
  EXPECT_EQ(events, (std::vector<Event>{Mouse(Down), Hold(100)}));
}

}  // namespace
