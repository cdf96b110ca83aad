// Delay against a fake tick counter that advances by a fixed step at every read after the first.
// The fake dispatch pass gives up by throwing after far too many passes, so that a wait that would
// never end fails the test instead of hanging it.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "input/Delay.h"

namespace {

using input::Delay;
using input::DelaySeams;

constexpr int PassLimit = 100000;

class DelayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    next = 0;
    step = 1;
    passes = 0;
    readings.clear();
    events.clear();
    leftAtPasses.clear();
  }

  std::uint32_t TickCount() {
    const std::uint32_t reading = next;
    next += step;  // wraps at 2^32 as the real counter does
    readings.push_back(reading);
    events.push_back('t');
    return reading;
  }

  void DispatchPass(std::int32_t msLeft) {
    if (++passes > PassLimit) throw std::runtime_error("Delay did not end");
    events.push_back('p');
    leftAtPasses.push_back(msLeft);
  }

  void Wait(std::int32_t ms) {
    Delay(ms, DelaySeams{[this] { return TickCount(); }, [this](std::int32_t left) { DispatchPass(left); }});
  }

  std::uint32_t Elapsed() { return readings.back() - readings.front(); }

  std::uint32_t next = 0;
  std::uint32_t step = 1;
  int passes = 0;
  std::vector<std::uint32_t> readings;
  std::string events;
  std::vector<std::int32_t> leftAtPasses;  // what each pass was told was left of the wait
};

TEST_F(DelayTest, ReadsTheStartThenTestsAfterEveryPass) {
  step = 40;
  Wait(100);
  EXPECT_EQ(events, "tptptpt");
  EXPECT_EQ(Elapsed(), 120u);
  // A pass that may wait is told the time up to the hold's end, counted from the latest reading.
  EXPECT_EQ(leftAtPasses, (std::vector<std::int32_t>{100, 60, 20}));
}

struct StepCase {
  std::uint32_t step;
  int passes;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << "step " << c.step; }

class DelaySteps : public DelayTest, public ::testing::WithParamInterface<StepCase> {};

// A hold of 100 ends at the first test at which the counter has advanced by 100 or more, never
// before; the first pass counts toward the wait.
TEST_P(DelaySteps, EndsAtTheFirstTestAtOrPast100) {
  next = 5000;
  step = GetParam().step;
  Wait(100);
  EXPECT_EQ(passes, GetParam().passes);
  EXPECT_GE(Elapsed(), 100u);
  EXPECT_LT(Elapsed() - step, 100u);
}

INSTANTIATE_TEST_SUITE_P(Steps, DelaySteps,
                         ::testing::Values(StepCase{1, 100}, StepCase{16, 7}, StepCase{33, 4}, StepCase{50, 2},
                                           StepCase{99, 2}, StepCase{100, 1}, StepCase{250, 1}));

TEST_F(DelayTest, EndsAcrossTheWrapOfTheCounter) {
  next = 4294967250u;
  step = 7;
  Wait(100);
  // 4,294,967,250 + 14 * 7 wraps to 52, short of the 100; the next reading, 59, is past it.
  EXPECT_EQ(readings.front(), 4294967250u);
  EXPECT_EQ(readings.back(), 59u);
  EXPECT_EQ(readings[readings.size() - 2], 52u);
  EXPECT_EQ(passes, 15);
}

TEST_F(DelayTest, EndsAtExactly54AfterTheWrap) {
  next = 4294967250u;
  step = 2;
  Wait(100);
  EXPECT_EQ(readings.back(), 54u);
  EXPECT_EQ(passes, 50);
}

class DelayStarts : public DelayTest, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(DelayStarts, HoldLastsTheSameAtEveryReading) {
  next = GetParam();
  step = 3;
  Wait(100);
  EXPECT_EQ(passes, 34);
  EXPECT_EQ(Elapsed(), 102u);
}

INSTANTIATE_TEST_SUITE_P(Readings, DelayStarts,
                         ::testing::Values(0u, 1000u, 2147483600u, 2147483647u, 2147483648u, 3000000000u,
                                           4294967196u, 4294967250u, 4294967295u));

class DelayNonPositive : public DelayTest, public ::testing::WithParamInterface<std::int32_t> {};

TEST_P(DelayNonPositive, RunsExactlyOnePass) {
  step = 0;  // even a counter that stands still
  Wait(GetParam());
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(events, "tpt");
  EXPECT_EQ(leftAtPasses, std::vector<std::int32_t>{GetParam()}) << "a pass that may wait must not";
}

INSTANTIATE_TEST_SUITE_P(Counts, DelayNonPositive,
                         ::testing::Values(0, -1, -100, std::numeric_limits<std::int32_t>::min()));

TEST_F(DelayTest, StandingCounterKeepsPolling) {
  // The counter stands still for 500 passes, then jumps by 100: the wait polls until it has.
  step = 0;
  Delay(100, DelaySeams{[this] { return TickCount(); },
                        [this](std::int32_t left) {
                          DispatchPass(left);
                          if (passes == 500) next += 100;
                        }});
  EXPECT_EQ(passes, 500);
  EXPECT_EQ(Elapsed(), 100u);
}

TEST_F(DelayTest, LargestCountWaitsThatLong) {
  step = 1u << 30;
  next = 123;
  Wait(std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(passes, 2);
  EXPECT_EQ(Elapsed(), 2u << 30);
  EXPECT_EQ(leftAtPasses, (std::vector<std::int32_t>{std::numeric_limits<std::int32_t>::max(),
                                                     std::numeric_limits<std::int32_t>::max() - (1 << 30)}));
}

}  // namespace
