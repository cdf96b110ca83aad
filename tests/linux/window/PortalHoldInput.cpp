// The hold table's path on the Wayland display: the pulses go out through the desktop portal (the
// stand-in on the test's private bus), and the desktop gives the click of each press and release it
// takes to the control under its pointer. It does so as it takes the release, before the program
// has the portal's answer, which the program waits for in its loop.
#include <memory>

#include "FakePortal.h"
#include "HoldInput.h"

namespace windowtest {
namespace {

constexpr std::uint32_t Pressed = 1;
constexpr std::int32_t LeftButton = 272;

class PortalHoldInput : public HoldInput {
 public:
  PortalHoldInput() {
    portal_.onButton = [this](std::uint32_t state) {
      if (state != Pressed && pointer_ && GTK_IS_BUTTON(pointer_)) gtk_button_clicked(GTK_BUTTON(pointer_));
    };
  }

  void PointAt(GtkWidget* control) override { pointer_ = control; }
  std::vector<std::string> Pulses() const override {
    std::vector<std::string> pulses;
    for (const FakePortal::ButtonEvent& e : portal_.buttons)
      pulses.push_back(e.button != LeftButton ? "another button" : e.state == Pressed ? "down" : "up");
    return pulses;
  }
  // Each release has been answered before the program goes on: what the desktop took is all there is.
  bool ButtonHeld() override { return !portal_.buttons.empty() && portal_.buttons.back().state == Pressed; }

 private:
  FakePortal portal_;
  GtkWidget* pointer_ = nullptr;
};

}  // namespace

Path ThisProgramsPath() { return Path::Portal; }

std::unique_ptr<HoldInput> NewHoldInput() { return std::make_unique<PortalHoldInput>(); }

}  // namespace windowtest
