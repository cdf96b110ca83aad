#pragma once
// For the desktop tests, which move the pointer, synthesise input and need the foreground: the main
// form shown and activated as Run shows it, synthesised keys and clicks, and a check that nothing
// else took the foreground while a test ran. Each of these tests runs on a display of its own
// (tests/tools/own_desktop.sh), so nothing else should.

#include <functional>

#include "RecorderWindow.h"
#include "TestSupport.h"

namespace wintest {

// Where the desktop tests put their main form: clear of the designed place (411, 182), of the
// message boxes (centred on the screen) and of the recorder window (RecorderWindow.h).
constexpr int DesktopFormLeft = 700, DesktopFormTop = 470;

class DesktopFormTest : public MainFormTest {
 protected:
  void SetUp() override;
  int ShowCommand() const override { return SW_SHOWNORMAL; }

  // Synthesised keys go to the foreground thread, and synthesised button events to its mouse
  // capture when it has one. So `body` runs with the main form in the foreground, and the test fails
  // when another application took the foreground meanwhile: its keys or clicks may have gone there.
  void InForeground(const std::function<void()>& body);
};

// The desktop form with the recorder window of the test's thread under the pointer, its record
// empty when the test begins.
class RecorderFormTest : public DesktopFormTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  RecorderWindow recorder;
};

// How often another application took the foreground from this thread (WM_ACTIVATEAPP, FALSE).
int ForeignActivations();
bool BringToForeground(HWND window);

// Synthesised key strokes (keybd_event), with Shift held around them when asked.
void PressKey(BYTE key, bool shift = false);
// A synthesised left click at a screen point (the pointer stays there).
void ClickAt(POINT at);
POINT CenterOf(HWND window);

}  // namespace wintest
