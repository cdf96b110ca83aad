// The timer's ticks as WM_TIMER gives them: one full interval after enabling, re-armed from their
// due time, and dispatched by the dispatch passes of a hold, so that a tick due during a hold runs
// there, nested. The test sets short intervals in-process.
#include "WindowTestSupport.h"

#include <algorithm>

#include "input/Delay.h"
#include "linux/GlibTimer.h"

namespace windowtest {
namespace {

gint64 NowMs() { return g_get_monotonic_time() / 1000; }

TEST(TimerTest, TheFirstTickComesOneIntervalAfterEnablingAndEnablingAgainChangesNothing) {
  std::vector<gint64> ticks;
  desktop::GlibTimer timer([&] { ticks.push_back(NowMs()); });
  timer.SetInterval(400);
  const gint64 start = NowMs();
  timer.SetEnabled(true);
  PumpFor(200);
  timer.SetEnabled(true);  // the value it has: the interval goes on
  ASSERT_TRUE(PumpUntil([&] { return !ticks.empty(); }, 15000));
  EXPECT_GE(ticks[0] - start, 400);
  EXPECT_LT(ticks[0] - start, 600) << "enabling the enabled timer began a new interval";
}

TEST(TimerTest, StopAndStartBeginAFreshInterval) {
  std::vector<gint64> ticks;
  desktop::GlibTimer timer([&] { ticks.push_back(NowMs()); });
  timer.SetInterval(600);
  timer.SetEnabled(true);
  PumpFor(300);
  timer.SetEnabled(false);
  PumpFor(500);  // past the first interval's end
  EXPECT_TRUE(ticks.empty());
  const gint64 restart = NowMs();
  timer.SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return !ticks.empty(); }, 15000));
  EXPECT_GE(ticks[0] - restart, 600);
}

// Each tick is re-armed from its own due time, before its handler runs: the due times step by the
// interval exactly, whatever the handler takes and however late the tick came. A handler that takes
// longer than the interval makes the next tick come late by more than one interval: the intervals
// it missed are skipped whole, so the due time its handler sees still lies ahead of the moment the
// tick was re-armed, never in the past (where the missed ticks would come back to back). The re-arm
// comes after the previous handler's end, and the handler itself may start later on a loaded machine,
// so the due time is compared with the previous handler's end.
struct BusyCase {
  const char* name;
  int busyMs;  // how long each handler runs; the interval is 50 ms
};

class ReArmTest : public testing::TestWithParam<BusyCase> {};

TEST_P(ReArmTest, TicksAreReArmedFromTheirDueTimeBeforeTheHandlerRuns) {
  std::vector<std::int64_t> dueInHandler;
  std::vector<std::int64_t> handlerEnd;
  desktop::GlibTimer* self = nullptr;
  desktop::GlibTimer timer([&] {
    dueInHandler.push_back(self->NextDue());
    const gint64 busyUntil = NowMs() + GetParam().busyMs;
    while (NowMs() < busyUntil) {
    }
    handlerEnd.push_back(g_get_monotonic_time());
    // A handler longer than the interval leaves a tick due at every pass: six are enough.
    if (dueInHandler.size() == 6) self->SetEnabled(false);
  });
  self = &timer;
  timer.SetInterval(50);
  const std::int64_t enabled = g_get_monotonic_time();
  timer.SetEnabled(true);
  const std::int64_t firstDue = timer.NextDue();
  ASSERT_TRUE(PumpUntil([&] { return dueInHandler.size() >= 6; }, 15000));
  std::int64_t previous = firstDue;
  for (std::size_t i = 0; i < dueInHandler.size(); ++i) {
    const std::int64_t rearmedAfter = i == 0 ? enabled : handlerEnd[i - 1];
    EXPECT_GT(dueInHandler[i], rearmedAfter) << "tick " << i << ": its next due time is not ahead of its re-arm";
    const std::int64_t step = dueInHandler[i] - previous;
    EXPECT_TRUE(step > 0 && step % 50000 == 0) << "tick " << i << ": due " << step << " us after the one before";
    previous = dueInHandler[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Handlers, ReArmTest,
                         testing::Values(BusyCase{"ShorterThanTheInterval", 20},
                                         BusyCase{"LongerThanTwoIntervals", 130}),
                         [](const testing::TestParamInfo<BusyCase>& p) { return std::string(p.param.name); });

TEST(TimerTest, ATickDueDuringAHoldRunsNestedAndTheHoldReturnsAfterIt) {
  int depth = 0;
  std::vector<std::string> log;
  desktop::GlibTimer timer([&] {
    ++depth;
    const bool outer = log.empty();
    log.push_back("tick at depth " + std::to_string(depth));
    if (outer) {
      input::Delay(350);  // three and a half intervals
      log.push_back("outer hold ended");
    }
    --depth;
  });
  timer.SetInterval(100);
  timer.SetEnabled(true);
  // Until a tick after the hold: with four ticks nested (a late start on a loaded machine), the
  // hold's end is itself the sixth entry.
  const auto tickAfterTheHold = [&] {
    const auto end = std::find(log.begin(), log.end(), "outer hold ended");
    return end != log.end() && end + 1 != log.end();
  };
  ASSERT_TRUE(PumpUntil(tickAfterTheHold, 15000));
  EXPECT_EQ("tick at depth 1", log[0]);
  // Every tick that fell due in the hold ran inside it, one at a time (none of them holds).
  std::size_t i = 1;
  while (i < log.size() && log[i] == "tick at depth 2") ++i;
  EXPECT_GE(i - 1, 2u);
  EXPECT_LE(i - 1, 4u);
  ASSERT_LT(i, log.size());
  EXPECT_EQ("outer hold ended", log[i]);
  ASSERT_LT(i + 1, log.size());
  EXPECT_EQ("tick at depth 1", log[i + 1]) << "after the hold the ticks come from the loop again";
}

}  // namespace
}  // namespace windowtest
