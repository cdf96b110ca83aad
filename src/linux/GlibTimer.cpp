#include "linux/GlibTimer.h"

#include <glib.h>

#include "linux/Application.h"

namespace desktop {

namespace {

struct TimerSource {
  GSource base;
  GlibTimer* timer;
};

gboolean DispatchTick(GSource* source, GSourceFunc, gpointer) {
  reinterpret_cast<TimerSource*>(source)->timer->Tick();
  return G_SOURCE_CONTINUE;
}

// The ready time alone decides when the source is due.
GSourceFuncs timerFuncs = {nullptr, nullptr, &DispatchTick, nullptr, nullptr, nullptr};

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
  source_ = g_source_new(&timerFuncs, sizeof(TimerSource));
  reinterpret_cast<TimerSource*>(source_)->timer = this;
  // A posted WM_TIMER comes after input and painting: below GTK's redraw priority.
  g_source_set_priority(source_, G_PRIORITY_DEFAULT_IDLE);
  g_source_set_can_recurse(source_, TRUE);
  g_source_set_name(source_, "Morvane timer");
  due_ = g_get_monotonic_time() + static_cast<std::int64_t>(interval_) * 1000;
  g_source_set_ready_time(source_, due_);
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
  if (source_) g_source_set_ready_time(source_, due_);
  Guarded(onTimer_);
}

}  // namespace desktop
