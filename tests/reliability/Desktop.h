#pragma once
// What the in-process reliability tests share: the application object with its main form on the
// desktop, regional settings and a clock of the tests' own, a watcher that reads and dismisses
// exception boxes, and a recorder window that counts the click pulses that reach it.

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/Application.h"
#include "forms/SystemCalls.h"
#include "schedule/RegionalSettings.h"
#include "ui/MainForm_Unit.h"

namespace reliability {

// Byte-for-byte comparison that names the first differing byte instead of printing 64 KiB.
::testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual);

// Runs dispatch passes for `ms` milliseconds, sleeping between them while nothing is pending.
void Pump(DWORD ms);
// Runs dispatch passes until `done` holds or `timeoutMs` has passed; gives `done`'s last answer.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);

// The application object and its main form, shown without activation (tests that don't hold the
// desktop must not take the foreground from those that do). Regional settings are
// pinned to a 24-hour clock with a leading zero and ":" (07:30:15 reads "07:30:15"), the clock to a
// reading of the test's choice; the system calls, the clock and the settings are put back after
// each test.
class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static void SetClock(int hour, int minute, int second);
  static int ClockReadings();  // local-time readings since SetUp: one per entry compared

  static void SetEditText(const std::string& text);  // WM_SETTEXT
  static std::string EditText();                     // what the edit box holds (WM_GETTEXT)
  static void Click(TButton* button);                // BM_CLICK, sent: returns after the handler
  static void PostClick(TButton* button);            // BM_CLICK, posted: a later dispatch pass runs it
  // BN_CLICKED to the button's parent, as a click arrives after the button's own handling; unlike
  // BM_CLICK it moves no focus and activates nothing.
  static void Notify(TButton* button);
  static void AddEntry(const std::string& text);     // through the edit box and Notify("Add")
  static std::vector<std::string> Entries();         // read back through TimeListBox->Items
  static void Select(int index);                     // LB_SETCURSEL, as a click on the entry would
  static void Tick();                                // a WM_TIMER delivered to the timer's window

 private:
  forms::SystemCalls savedCalls_;
  schedule::SystemCalls savedRegional_{};
};

// Finds the message boxes owned by the application window, records their texts in the order in
// which they appear and, unless told to keep them, dismisses each at once with OK.
class BoxWatcher {
 public:
  enum Mode { DismissAtOnce, KeepOpen };
  explicit BoxWatcher(Mode mode = DismissAtOnce);
  ~BoxWatcher();  // dismisses what is still open

  struct Box {
    HWND window;
    std::string text;
  };
  std::vector<Box> Seen() const;
  std::vector<std::string> Texts() const;
  std::vector<HWND> Open() const;  // the boxes on screen now, oldest first
  // Waits without dispatching, so it belongs on a thread other than the main one while a box is
  // open, or on the main one while the boxes are being handled elsewhere.
  bool WaitForCount(std::size_t count, DWORD timeoutMs) const;
  static void Dismiss(HWND box);

 private:
  void Watch();
  Mode mode_;
  HWND owner_;
  mutable std::mutex mutex_;
  std::vector<Box> seen_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// A small top-most window of a thread of its own, in a corner of the screen, with the pointer put
// over it. The click pulses of the main thread reach it as button messages; being on another
// thread, it is not disabled by the exception display and needs no dispatch by the program.
class PulseRecorder {
 public:
  PulseRecorder();
  ~PulseRecorder();

  bool Ready() const { return placed_; }  // the window exists and the pointer is over it
  std::string Events() const;  // "D" for every press, "U" for every release, in order
  int Presses() const;
  int Releases() const;
  // Waits until `presses` presses and as many releases have arrived.
  bool WaitForPulses(int pulses, DWORD timeoutMs) const;
  // Runs on the recorder's thread at every press, with the number of presses so far.
  void OnPress(std::function<void(int)> action);
  // Where the pointer has to be for the pulses to reach the recorder.
  POINT Spot() const { return spot_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Run(HANDLE ready);

  mutable std::mutex mutex_;
  std::string events_;
  std::function<void(int)> onPress_;
  HWND window_ = nullptr;
  DWORD threadId_ = 0;
  POINT spot_ = {};
  bool placed_ = false;
  std::thread thread_;
};

}  // namespace reliability
