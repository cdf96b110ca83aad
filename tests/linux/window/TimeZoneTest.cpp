// The clock follows the system's time zone while the program runs: with /etc/localtime changed
// between two ticks, the second tick fires the entry of the new zone. The zone files are bind-mounted
// over /etc/localtime in a mount namespace of the test's main thread alone (the thread that reads
// the clock), made private first, so nothing else on the machine sees them.
#include "WindowTestSupport.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "input/InputCalls.h"
#include "schedule/RegionalSettings.h"

namespace windowtest {
namespace {

class TimeZoneTest : public ShownFormTest {
 protected:
  void SetUp() override {
    ShownFormTest::SetUp();
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    unsetenv("TZ");  // the zone is the system's, /etc/localtime
    hostNamespace_ = open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(hostNamespace_, 0) << std::strerror(errno);
    if (unshare(CLONE_NEWNS) != 0) {
      if (errno == EPERM) GTEST_SKIP() << "changing /etc/localtime for this test needs CAP_SYS_ADMIN (root)";
      FAIL() << "unshare: " << std::strerror(errno);
    }
    ASSERT_EQ(0, mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr)) << std::strerror(errno);
    ownNamespace_ = true;
    savedPulse_ = input::Calls().pulse;
    input::Calls().pulse = {[this](std::uint32_t flags, std::int32_t, std::int32_t, std::uint32_t, std::uintptr_t) {
                              if (flags & input::LeftDown) ++presses_;
                            },
                            [](std::int32_t) {}};
  }

  void TearDown() override {
    if (ownNamespace_) {
      input::Calls().pulse = savedPulse_;
      setns(hostNamespace_, CLONE_NEWNS);
    }
    if (hostNamespace_ >= 0) close(hostNamespace_);
    if (!savedTz_.empty()) setenv("TZ", savedTz_.c_str(), 1);
    tzset();
    ShownFormTest::TearDown();
  }

  static void UseZone(const std::string& zone) {
    const std::string file = "/usr/share/zoneinfo/" + zone;
    ASSERT_EQ(0, mount(file.c_str(), "/etc/localtime", nullptr, MS_BIND, nullptr))
        << "bind-mounting " << file << ": " << std::strerror(errno);
  }

  // The clock prefix that the program's settings give at this moment in a zone offsetSeconds east
  // of UTC.
  static std::string PrefixAt(std::time_t utc, long offsetSeconds) {
    const std::time_t local = utc + offsetSeconds;
    std::tm t{};
    gmtime_r(&local, &t);
    return schedule::ClockPrefix(schedule::RenderClockText(schedule::RegionalSettings(), {t.tm_hour, t.tm_min, t.tm_sec}),
                                 schedule::PrefixUnit::CodePoints);
  }

  void Add(const std::string& entry) {
    gtk_entry_set_text(GTK_ENTRY(Form().TimeEdit), entry.c_str());
    Form().AddButtonClick();
  }

  int presses_ = 0;

 private:
  std::string savedTz_;
  int hostNamespace_ = -1;
  bool ownNamespace_ = false;
  input::PulseSeams savedPulse_;
};

TEST_F(TimeZoneTest, TheTickAfterTheZoneChangedFiresTheNewZonesEntry) {
  UseZone("Etc/UTC");
  schedule::LoadRegionalSettings();
  // Both ticks in one minute of each zone.
  ASSERT_TRUE(PumpUntil([] { return std::time(nullptr) % 60 < 50; }, 15000));
  const std::time_t now = std::time(nullptr);
  const std::string utc = PrefixAt(now, 0);
  const std::string kolkata = PrefixAt(now, 5 * 3600 + 30 * 60);  // UTC+05:30, no summer time
  ASSERT_NE(utc, kolkata);
  Add(utc);
  Add(kolkata);
  Add(kolkata);

  Form().TimerTimer();
  EXPECT_EQ(1, presses_) << "the first tick, in UTC, fires " << utc << " once";
  UseZone("Asia/Kolkata");
  Form().TimerTimer();
  EXPECT_EQ(3, presses_) << "the second tick, in UTC+05:30, fires " << kolkata << " twice";
}

}  // namespace
}  // namespace windowtest
