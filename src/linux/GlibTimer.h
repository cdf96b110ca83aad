#pragma once
// The minute timer on GLib, ticking as WM_TIMER does: a tick is dispatched by the loop and by every
// dispatch pass, so a tick that falls due while a handler holds (in Delay) runs there, nested in it.
// GLib's own timeout sources never let a tick nest inside a running one and re-arm after the
// callback; this source re-arms from its due time before the handler runs. It is woken by a timerfd
// with an absolute expiry, not by the poll's timeout: Linux lets a poll of a minute end up to 60 ms
// late (its slack is 0.1 % of the timeout), a timer's expiry some 50 us.

#include <cstdint>
#include <functional>

typedef struct _GSource GSource;  // NOLINT(bugprone-reserved-identifier): GTK's own name; no GTK include here

namespace desktop {

class GlibTimer {
 public:
  explicit GlibTimer(std::function<void()> onTimer);
  ~GlibTimer();
  GlibTimer(const GlibTimer&) = delete;
  GlibTimer& operator=(const GlibTimer&) = delete;

  bool Enabled() const { return enabled_; }
  // Setting the value that it already has does nothing; enabling starts a fresh interval. Throws
  // EOutOfResources when the system gives no timer.
  void SetEnabled(bool enabled);
  int Interval() const { return interval_; }
  // While enabled, a new interval starts from this moment.
  void SetInterval(int ms);

  // When the next tick falls due, in microseconds on GLib's monotonic clock (g_get_monotonic_time).
  std::int64_t NextDue() const { return due_; }

  // Called by the timer's source when it falls due.
  void Tick();

 private:
  void Start();
  void Stop();

  std::function<void()> onTimer_;
  bool enabled_ = false;
  int interval_ = 1000;
  GSource* source_ = nullptr;
  std::int64_t due_ = 0;  // microseconds on GLib's monotonic clock
};

}  // namespace desktop
