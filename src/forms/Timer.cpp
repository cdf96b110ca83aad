/*
 * Runs a system timer on a message-only window and passes its ticks to the handler. The setters
 * store their value and leave starting and stopping to UpdateTimer.
 */
#include "forms/Timer.h"

#include "description/Exceptions.h"
#include "forms/Win32Calls.h"

namespace {
const forms::WindowClass timerWindowClass = {"TTimerWindow"};
}

TTimer::TimerWindow::TimerWindow(TTimer& timer) : timer_(timer) {
  Creation creation;
  creation.style = WS_POPUP;  // hidden, never shown
  creation.parent = HWND_MESSAGE;
  CreateHandle(timerWindowClass, creation);
}

TTimer::TimerWindow::~TimerWindow() { DestroyHandle(); }

LRESULT TTimer::TimerWindow::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) {
    if (timer_.onTimer_) timer_.onTimer_(&timer_);
    return 0;
  }
  return DefaultHandler(message, wParam, lParam);
}

TTimer::TTimer(TComponent* owner) : TComponent(owner), window_(*this) {}

TTimer::~TTimer() {
  // Members are destroyed after this body, so the window handle is still valid here.
  forms::Calls().killTimer(window_.Handle(), TimerId);
  // the window goes with window_
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  UpdateTimer();
}

void TTimer::SetInterval(std::uint32_t interval) {
  if (interval == interval_) return;
  interval_ = interval;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
  // Unlike the other two setters, this one has no check for an unchanged value, so a running
  // interval starts over.
  onTimer_ = std::move(handler);
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  forms::Calls().killTimer(window_.Handle(), TimerId);
  if (interval_ != 0 && enabled_ && onTimer_) {
    // SetTimer reports failure as 0. The properties keep their new values even when this throws.
    if (forms::Calls().setTimer(window_.Handle(), TimerId, interval_, nullptr) == 0)
      throw EOutOfResources(messages::NotEnoughTimers);
  }
}
