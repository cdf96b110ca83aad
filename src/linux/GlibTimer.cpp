#include "linux/GlibTimer.h"

#include <glib.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include "description/Exceptions.h"
#include "linux/Application.h"

namespace desktop {

namespace {

struct TimerSource {
  GSource base;
  GlibTimer* timer;
  int fd;  // the timerfd that wakes the loop at the due time
};

gboolean DispatchTick(GSource* source, GSourceFunc, gpointer) {
  auto* timer = reinterpret_cast<TimerSource*>(source);
  std::uint64_t expirations = 0;
  // Only an expiry that has come ticks; reading it clears the descriptor until the next one.
  if (read(timer->fd, &expirations, sizeof expirations) == sizeof expirations) timer->timer->Tick();
  return G_SOURCE_CONTINUE;
}

void CloseTimerFd(GSource* source) { close(reinterpret_cast<TimerSource*>(source)->fd); }

// The timerfd alone decides when the source is due.
GSourceFuncs timerFuncs = {nullptr, nullptr, &DispatchTick, &CloseTimerFd, nullptr, nullptr};

// Absolute expiry on CLOCK_MONOTONIC, g_get_monotonic_time's clock.
void Arm(int fd, std::int64_t dueUs) {
  itimerspec expiry{};
  expiry.it_value.tv_sec = static_cast<time_t>(dueUs / 1000000);
  expiry.it_value.tv_nsec = static_cast<long>(dueUs % 1000000 * 1000);
  timerfd_settime(fd, TFD_TIMER_ABSTIME, &expiry, nullptr);
}

}  // namespace

GlibTimer::GlibTimer(std::function<void()> onTimer) : onTimer_(std::move(onTimer)) {}

GlibTimer::~GlibTimer() { Stop(); }

void GlibTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Stop();
  if (enabled_) Start();
}

void GlibTimer::SetInterval(int ms) {
  if (ms == interval_) return;
  interval_ = ms;
  Stop();
  if (enabled_) Start();
}

void GlibTimer::Start() {
  if (interval_ <= 0 || !onTimer_) return;
  const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (fd < 0) throw EOutOfResources(messages::NotEnoughTimers);  // as SetTimer refused
  source_ = g_source_new(&timerFuncs, sizeof(TimerSource));
  reinterpret_cast<TimerSource*>(source_)->timer = this;
  reinterpret_cast<TimerSource*>(source_)->fd = fd;
  g_source_add_unix_fd(source_, fd, G_IO_IN);
  // A posted WM_TIMER comes after input and painting: below GTK's redraw priority.
  g_source_set_priority(source_, G_PRIORITY_DEFAULT_IDLE);
  g_source_set_can_recurse(source_, TRUE);
  g_source_set_name(source_, "Morvane timer");
  due_ = g_get_monotonic_time() + static_cast<std::int64_t>(interval_) * 1000;
  Arm(fd, due_);
  g_source_attach(source_, nullptr);
}

void GlibTimer::Stop() {
  if (!source_) return;
  g_source_destroy(source_);
  g_source_unref(source_);
  source_ = nullptr;
}

void GlibTimer::Tick() {
  // Re-armed from the due time, before the handler: no drift, and a tick that falls due during the
  // handler's holds is dispatched there. Ticks missed whole are dropped, as Windows keeps at most
  // one WM_TIMER pending.
  const std::int64_t step = static_cast<std::int64_t>(interval_) * 1000;
  const std::int64_t now = g_get_monotonic_time();
  due_ += step;
  if (due_ <= now) due_ += (now - due_) / step * step + step;
  if (source_) Arm(reinterpret_cast<TimerSource*>(source_)->fd, due_);
  Guarded(onTimer_);
}

}  // namespace desktop
