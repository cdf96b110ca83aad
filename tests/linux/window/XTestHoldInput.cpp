// The hold table's path on the X display: the pulses go out through XTest, and the X server gives
// each press to the window under the pointer, so a pulse over one of the program's buttons clicks it.
#include "HoldInput.h"
#include "WindowTestSupport.h"

namespace windowtest {
namespace {

// The X server takes the pulses as the program sends them.
class XTestHoldInput : public HoldInput {
 public:
  void PointAt(GtkWidget* control) override { windowtest::PointAt(control); }
  std::vector<std::string> Pulses() const override { return sent_.Events(); }
  // The last release taken by the X server.
  bool ButtonHeld() override {
    PumpUntil([] { return !ButtonOneDown(); }, 15000);
    PumpFor(50);
    return ButtonOneDown();
  }

 private:
  SentButtons sent_;
};

}  // namespace

Path ThisProgramsPath() { return Path::XTest; }

std::unique_ptr<HoldInput> NewHoldInput() { return std::make_unique<XTestHoldInput>(); }

}  // namespace windowtest
