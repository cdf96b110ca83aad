// The minute scan over a fake time list. The list, the clock and the pulse are the fixture's own,
// reached by the seams through their captures; the pulse can run an action in the middle of the
// scan, as a handler dispatched during the hold would.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "description/Exceptions.h"
#include "schedule/ClockText.h"
#include "schedule/MinuteScan.h"

namespace {

using schedule::RunMinuteScan;
using schedule::ScanSeams;

class MinuteScan : public ::testing::Test {
 protected:
  void SetUp() override {
    list.clear();
    events.clear();
    textsRead.clear();
    firedAt.clear();
    clockReads = 0;
    lastIndex = -1;
    pulses = 0;
    clockMs = (7 * 3600 + 30 * 60 + 15) * 1000;  // 07:30:15
    duringPulse = nullptr;
    countOverride = nullptr;
    settings = schedule::TimeSettings{};
    settings.longTimePattern = "hh:mm:ss";
    unit = schedule::PrefixUnit::Bytes;
  }

  int EntryCount() {
    events.push_back("count");
    return countOverride ? countOverride() : static_cast<int>(list.size());
  }

  std::string EntryText(int index) {
    events.push_back("text " + std::to_string(index));
    if (index < 0 || index >= static_cast<int>(list.size())) throw EStringListError(ListIndexMessage(index));
    lastIndex = index;
    textsRead.push_back(list[static_cast<std::size_t>(index)]);
    return list[static_cast<std::size_t>(index)];
  }

  // Rendered with `settings` (a 24-hour clock with a leading zero and ":" unless a test says
  // otherwise); each pulse takes 100 ms of the clock.
  std::string ClockText() {
    events.push_back("clock");
    ++clockReads;
    const long seconds = clockMs / 1000;
    return schedule::RenderClockText(
        settings, {static_cast<int>(seconds / 3600 % 24), static_cast<int>(seconds / 60 % 60),
                   static_cast<int>(seconds % 60)});
  }

  void Pulse() {
    events.push_back("pulse");
    firedAt.push_back(lastIndex);
    if (duringPulse) duringPulse(pulses);
    ++pulses;
    clockMs += 100;
  }

  void Scan() {
    RunMinuteScan(ScanSeams{[this] { return EntryCount(); }, [this](int index) { return EntryText(index); },
                            [this] { return ClockText(); }, [this] { Pulse(); }, unit});
  }

  std::vector<std::string> list;
  std::vector<std::string> events;
  std::vector<std::string> textsRead;
  std::vector<int> firedAt;  // the index last read when each pulse ran
  int clockReads = 0;
  int lastIndex = -1;
  int pulses = 0;
  long clockMs = 0;
  std::function<void(int pulse)> duringPulse;
  std::function<int()> countOverride;
  schedule::TimeSettings settings;
  schedule::PrefixUnit unit = schedule::PrefixUnit::Bytes;
};

TEST_F(MinuteScan, EmptyListReadsNoClock) {
  Scan();
  EXPECT_EQ(events, (std::vector<std::string>{"count"}));
}

TEST_F(MinuteScan, NegativeCountReadsNothing) {
  list = {"07:30"};
  countOverride = [] { return -1; };
  Scan();
  EXPECT_EQ(events, (std::vector<std::string>{"count"}));
}

TEST_F(MinuteScan, OnlyTheExactFiveBytesFire) {
  list = {"07:30", "7:30", "07:30 ", " 07:30", "07:3", "07:30:15", "", "07.30", "07:31", "07:30"};
  Scan();
  EXPECT_EQ(firedAt, (std::vector<int>{0, 9}));
  EXPECT_EQ(clockReads, static_cast<int>(list.size()));
}

// With the designator before the hour the prefix holds letters, and their case counts.
TEST_F(MinuteScan, LettersOfThePrefixAreComparedWithTheirCase) {
  settings.longTimePattern = "AMPM h:mm:ss";
  settings.amDesignator = "AM";
  settings.pmDesignator = "PM";
  list = {"AM 7:", "am 7:", "Am 7:", "aM 7:"};
  Scan();
  EXPECT_EQ(firedAt, (std::vector<int>{0}));
}

// A designator before the hour in UTF-8 (上午, three bytes a character): counted in code points the
// prefix is "上午 07", which a user can type; counted in bytes it ends inside 午.
TEST_F(MinuteScan, ComparesThePrefixInTheUnitItIsGiven) {
  settings.longTimePattern = "AMPM hh:mm:ss";
  settings.amDesignator = "\xE4\xB8\x8A\xE5\x8D\x88";
  list = {"\xE4\xB8\x8A\xE5\x8D\x88 07", "\xE4\xB8\x8A\xE5\x8D", "\xE4\xB8\x8A\xE5\x8D\x88 0"};
  unit = schedule::PrefixUnit::CodePoints;
  Scan();
  EXPECT_EQ(firedAt, (std::vector<int>{0}));

  firedAt.clear();
  unit = schedule::PrefixUnit::Bytes;
  Scan();
  EXPECT_EQ(firedAt, (std::vector<int>{1}));
}

TEST_F(MinuteScan, ReadsTheClockOncePerEntryAfterItsText) {
  list = {"07:30", "x", "07:30"};
  Scan();
  EXPECT_EQ(events, (std::vector<std::string>{"count", "text 0", "clock", "pulse", "text 1", "clock", "text 2",
                                              "clock", "pulse"}));
}

TEST_F(MinuteScan, EqualEntriesFireOneAfterTheOther) {
  list = {"07:30", "07:30", "07:30"};
  Scan();
  EXPECT_EQ(firedAt, (std::vector<int>{0, 1, 2}));
}

TEST_F(MinuteScan, EntriesAfterAMinuteBoundaryMeetTheNewMinute) {
  clockMs = (7 * 3600 + 30 * 60 + 59) * 1000 + 950;  // 50 ms before 07:31
  list = {"07:30", "07:30", "07:31", "07:31"};
  Scan();
  // The first pulse carries the clock into 07:31: the second 07:30 no longer fires.
  EXPECT_EQ(firedAt, (std::vector<int>{0, 2, 3}));
}

TEST_F(MinuteScan, RemovalDuringAHoldSkipsAnEntryAndEndsPastTheShortenedList) {
  list = {"A", "07:30", "C", "D"};
  duringPulse = [this](int) { list.erase(list.begin()); };
  try {
    Scan();
    FAIL() << "the scan ran past the end of the list without a failure";
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "Listenindex \xFC" "berschreitet das Maximum (3)");
  }
  EXPECT_EQ(textsRead, (std::vector<std::string>{"A", "07:30", "D"}));
  EXPECT_EQ(events.back(), "text 3");
  EXPECT_EQ(clockReads, 3);  // none for the failed index
  EXPECT_EQ(pulses, 1);

  // The next tick scans the three that are left.
  duringPulse = nullptr;
  textsRead.clear();
  Scan();
  EXPECT_EQ(textsRead, (std::vector<std::string>{"07:30", "C", "D"}));
  EXPECT_EQ(pulses, 2);
}

TEST_F(MinuteScan, RemovalDuringAHoldLeavesTheLaterPulsesToRun) {
  list = {"07:30", "07:30", "07:30", "x"};
  duringPulse = [this](int pulse) {
    if (pulse == 0) list.pop_back();
  };
  EXPECT_THROW(Scan(), EStringListError);
  EXPECT_EQ(firedAt, (std::vector<int>{0, 1, 2}));
}

TEST_F(MinuteScan, EntryAddedDuringAHoldIsNotCompared) {
  list = {"07:30"};
  duringPulse = [this](int) { list.push_back("07:30"); };
  Scan();
  EXPECT_EQ(pulses, 1);
  EXPECT_EQ(textsRead.size(), 1u);
}

TEST_F(MinuteScan, AddAndRemoveDuringAHoldKeepTheScanInsideTheList) {
  list = {"07:30", "B", "C"};
  duringPulse = [this](int) {
    list.erase(list.begin());
    list.push_back("07:30");
  };
  Scan();
  EXPECT_EQ(textsRead, (std::vector<std::string>{"07:30", "C", "07:30"}));
  EXPECT_EQ(firedAt, (std::vector<int>{0, 2}));
}

}  // namespace
