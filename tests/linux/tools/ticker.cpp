// A bare timer beside the program in the tick benchmark, the baseline of what the machine allows: a
// timerfd with absolute expiries at start + k x interval on CLOCK_MONOTONIC, as the program's timer
// has, and nothing else. Prints each wake-up's time after the start in ms, one a line.
//
//   ticker <count> <interval ms>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::int64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: ticker <count> <interval ms>\n", stderr);
    return 2;
  }
  const long count = std::strtol(argv[1], nullptr, 10);
  const std::int64_t intervalNs = std::strtoll(argv[2], nullptr, 10) * 1000000;
  const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  if (fd < 0) {
    std::perror("timerfd_create");
    return 1;
  }
  const std::int64_t start = NowNs();
  for (long k = 1; k <= count; ++k) {
    const std::int64_t due = start + k * intervalNs;
    itimerspec expiry{};
    expiry.it_value.tv_sec = static_cast<time_t>(due / 1000000000);
    expiry.it_value.tv_nsec = static_cast<long>(due % 1000000000);
    timerfd_settime(fd, TFD_TIMER_ABSTIME, &expiry, nullptr);
    std::uint64_t expirations = 0;
    if (read(fd, &expirations, sizeof expirations) != sizeof expirations) return 1;
    std::printf("%.3f\n", static_cast<double>(NowNs() - start) / 1e6);
    std::fflush(stdout);
  }
  return 0;
}
