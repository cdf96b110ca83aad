#pragma once
// The input path under the hold table (HoldTest.cpp): where the pulses' clicks land and what the
// desktop took of them. One per test program: XTest on the X display's program, the desktop portal
// (the stand-in on the test's private bus) on the Wayland display's.

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

namespace windowtest {

enum class Path { XTest, Portal };
Path ThisProgramsPath();  // the path of this test program

class HoldInput {
 public:
  virtual ~HoldInput() = default;
  // The pointer over the control: the pulses' clicks are the control's.
  virtual void PointAt(GtkWidget* control) = 0;
  // The button events the desktop took, in order: "down" or "up".
  virtual std::vector<std::string> Pulses() const = 0;
  // Whether the desktop still holds the left button down, once it has taken all that was sent.
  virtual bool ButtonHeld() = 0;
};

// This test program's path, ready before the schedule starts.
std::unique_ptr<HoldInput> NewHoldInput();

}  // namespace windowtest
