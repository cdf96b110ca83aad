#pragma once
// TTimer: a system timer on a hidden window of the timer's own, which calls OnTimer for every
// WM_TIMER. Setting a property to the value it has does nothing at all.

#include <cstdint>

#include "forms/Component.h"
#include "description/Events.h"
#include "forms/Window.h"

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  std::uint32_t Interval() const { return interval_; }
  void SetInterval(std::uint32_t interval);
  const TNotifyEvent& OnTimer() const { return onTimer_; }
  void SetOnTimer(TNotifyEvent handler);

  HWND WindowHandle() const { return window_.Handle(); }
  static constexpr UINT_PTR TimerId = 1;


 private:
  class TimerWindow : public forms::Window {
   public:
    explicit TimerWindow(TTimer& timer);
    ~TimerWindow() override;

   protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

   private:
    TTimer& timer_;
  };

  // Stops the system timer and starts it anew when enabled with an interval and a handler.
  void UpdateTimer();

  bool enabled_ = true;
  std::uint32_t interval_ = 1000;
  TNotifyEvent onTimer_;
  TimerWindow window_;
};
