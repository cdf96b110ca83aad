#pragma once
// The input path under the hold table (HoldTest.cpp): where the pulses' clicks land and what the
// desktop took of them. One per test program: XTest on the X display's program, the desktop portal
// (the stand-in on the test's private bus) on the Wayland display's.

#include <gtk/gtk.h>

#include <cstdint>
#include <functional>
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

// The button events the program sends through its input layer, "down" or "up", each passed on,
// recorded while the object lives (one made later records in front of one made earlier, and goes
// first).
class SentButtons {
 public:
  SentButtons();
  ~SentButtons();
  SentButtons(const SentButtons&) = delete;
  SentButtons& operator=(const SentButtons&) = delete;
  const std::vector<std::string>& Events() const { return events_; }

 private:
  using Send = std::function<void(std::uint32_t, std::int32_t, std::int32_t, std::uint32_t, std::uintptr_t)>;
  Send saved_;
  std::vector<std::string> events_;
};

// This test program's path, ready before the schedule starts.
std::unique_ptr<HoldInput> NewHoldInput();

}  // namespace windowtest
