#pragma once
// What the in-process Windows tests share: the application with its main form as a fixture, the
// message pump, the main form's controls read and pressed, and stand-ins for the regional values,
// the clock and the system calls.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Application.h"
#include "forms/Win32Calls.h"
#include "schedule/RegionalSettings.h"
#include "ui/MainForm_Unit.h"

namespace wintest {

// Runs the application's dispatch passes until `done` holds or `timeoutMs` has passed, sleeping
// until the next message in between. Gives whether `done` held.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);
void PumpFor(DWORD ms);

// Byte-for-byte comparison that names the first differing byte instead of printing 64 KiB.
::testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual);

std::string WindowText(HWND window);  // WM_GETTEXT
std::string ClassOf(HWND window);
RECT RectInParent(HWND window);       // the window's place in its parent's client area
std::vector<std::string> Entries();   // the time list, read through the list box messages
void AddEntries(const std::vector<std::string>& entries);  // straight into the list box
void AddEntry(const std::string& text);                    // through the edit box and SendClick(Add)
void SetEditText(const std::string& text);                 // WM_SETTEXT to the edit box
std::string EditText();                                    // what the edit box holds
void Select(int index);                                    // LB_SETCURSEL, as a click on the entry would
void Tick();  // a WM_TIMER sent to the main form's timer window: one scan, now
// Whether the buttons and the timer agree that the schedule runs (Start disabled, Stop enabled, the
// timer on) or, with `running` false, that it is stopped; the failure says which of them differs.
::testing::AssertionResult ScheduleShows(bool running);

// A press as the system's button reports it once the click is complete: BN_CLICKED to the
// button's parent, whose window procedure hands it to the button's object. Unlike BM_CLICK it
// moves no focus and activates nothing.
void SendClick(const TButton* button);
void PostClick(const TButton* button);
// BM_CLICK, the button's own click: sent, it returns after the handler; posted, a later dispatch
// pass runs it.
void SendBmClick(const TButton* button);
void PostBmClick(const TButton* button);

// Regional values as GetLocaleInfoA gives them: a 24-hour clock with a leading zero and ":".
struct FakeRegion {
  std::string separator = ":";
  std::string am = "AM";
  std::string pm = "PM";
  std::string leadingZero = "1";
  std::string twentyFourHours = "1";
  std::string designatorBefore = "0";
  unsigned long locale = 0x0407;
  int localeReads = 0;  // calls of the thread-locale function: one per settings load
  int valueReads = 0;
};
FakeRegion& Region();
schedule::LocaleSource FakeRegionSource();

// The clock as schedule::Calls().localTime gives it; reads are counted.
struct FakeClock {
  schedule::ClockReading reading = {7, 30, 15};
  int reads = 0;
};
FakeClock& Clock();
schedule::ClockReading ReadFakeClock();

// Puts the fake region and clock in place of the system's, and the settings loaded from it;
// everything goes back at the end of the scope.
class ScopedFakeRegionAndClock {
 public:
  ScopedFakeRegionAndClock();
  ~ScopedFakeRegionAndClock();

 private:
  schedule::RegionalCalls saved_;
};

// Restores the system calls of the component layer at the end of the scope.
class ScopedSystemCalls {
 public:
  ScopedSystemCalls() : saved_(forms::Calls()) {}
  ~ScopedSystemCalls() { forms::Calls() = saved_; }

 private:
  forms::Win32Calls saved_;
};

// A TApplication with its main form, created and shown as start-up does; destroyed as the halt does.
// The component layer's system calls are put back after each test.
class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Tests that share a display run side by side, so they show the form without activating it.
  virtual int ShowCommand() const { return SW_SHOWNOACTIVATE; }
  // Whether the application window is shown too (without activation), as Run shows it.
  virtual bool ShowsApplicationWindow() const { return false; }

 private:
  forms::Win32Calls savedCalls_;
};

// The main form with the fake regional values and clock in place from before its creation (the
// prefix of their 07:30:15 is "07:30"), and the application window shown as Run shows it.
class FakeClockFormTest : public MainFormTest {
 protected:
  bool ShowsApplicationWindow() const override { return true; }
  ScopedFakeRegionAndClock fake;
};

// Creates the application object only, for tests that need its dispatch pass but no main form.
class ApplicationOnlyTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

void DestroyApplication();

}  // namespace wintest
