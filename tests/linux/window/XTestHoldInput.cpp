// The hold table's path on the X display: the pulses go out through XTest, and the X server gives
// each press to the window under the pointer, so a pulse over one of the program's buttons clicks it.
#include <functional>

#include "HoldInput.h"
#include "WindowTestSupport.h"
#include "input/InputCalls.h"

namespace windowtest {
namespace {

class XTestHoldInput : public HoldInput {
 public:
  // The pulses as the program sends them, each passed on to the X server.
  XTestHoldInput() : send_(input::Calls().pulse.mouseEvent), saved_(send_) {
    send_ = [this](std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data, std::uintptr_t extra) {
      if (flags & input::LeftDown) pulses_.push_back("down");
      if (flags & input::LeftUp) pulses_.push_back("up");
      saved_(flags, dx, dy, data, extra);
    };
  }
  ~XTestHoldInput() override { send_ = saved_; }
  XTestHoldInput(const XTestHoldInput&) = delete;
  XTestHoldInput& operator=(const XTestHoldInput&) = delete;

  void PointAt(GtkWidget* control) override { windowtest::PointAt(control); }
  std::vector<std::string> Pulses() const override { return pulses_; }
  // The last release taken by the X server.
  bool ButtonHeld() override {
    PumpUntil([] { return !ButtonOneDown(); }, 15000);
    PumpFor(50);
    return ButtonOneDown();
  }

 private:
  using Send = std::function<void(std::uint32_t, std::int32_t, std::int32_t, std::uint32_t, std::uintptr_t)>;
  Send& send_;
  Send saved_;
  std::vector<std::string> pulses_;
};

}  // namespace

Path ThisProgramsPath() { return Path::XTest; }

std::unique_ptr<HoldInput> NewHoldInput() { return std::make_unique<XTestHoldInput>(); }

}  // namespace windowtest
