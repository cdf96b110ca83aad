#pragma once
// A small top-most window of the test's own that records the messages it receives, with the time
// of each (timeGetTime, 1 ms steps). Put the pointer over it and the click pulse's press and release
// arrive here. It never takes the activation, so a click on it leaves the focus where it was.
//
// It lives on the test's thread, whose dispatch passes (the hold's among them) deliver its
// messages, or on a thread of its own: there the exception display does not disable it and it needs
// no dispatch by the program, so it goes on recording while the main thread sits in a box.

#include <windows.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wintest {

// Where the recorder window goes: clear of the main form's designed place (411, 182), of the
// desktop tests' place for it (DesktopSupport.h) and of the message boxes (centred on the screen).
constexpr int RecorderLeft = 20, RecorderTop = 600, RecorderSize = 100;

class RecorderWindow {
 public:
  enum Thread { TestThread, OwnThread };
  struct Event {
    UINT message;
    DWORD time;   // when the recorder got it (timeGetTime)
    DWORD stamp;  // the message's own time (GetMessageTime): for a button event, when it was sent
    POINT at;     // the client position of a button message
  };

  explicit RecorderWindow(Thread thread = TestThread);
  ~RecorderWindow();
  RecorderWindow(const RecorderWindow&) = delete;
  RecorderWindow& operator=(const RecorderWindow&) = delete;

  HWND Handle() const { return handle_; }
  POINT ScreenCenter() const;
  // Moves the pointer to the centre and waits until the system has it there.
  bool PointAtCenter() const;

  std::vector<Event> Events() const;
  std::vector<Event> Only(UINT message) const;
  std::size_t Presses() const { return Only(WM_LBUTTONDOWN).size(); }
  std::size_t Releases() const { return Only(WM_LBUTTONUP).size(); }
  std::string Pulses() const;  // "D" for every press, "U" for every release, in order
  void Clear();
  // Sleeps until `pulses` presses and as many releases have arrived: for the recorder of its own
  // thread (the test thread's recorder needs PumpUntil).
  bool WaitForPulses(std::size_t pulses, DWORD timeoutMs) const;
  // Runs on the recorder's thread for every recorded message, after it is recorded.
  void OnEvent(std::function<void(const Event&)> action);

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Create();
  void RunOwnThread(HANDLE ready);

  HWND handle_ = nullptr;
  mutable std::mutex mutex_;
  std::vector<Event> events_;
  std::function<void(const Event&)> onEvent_;
  DWORD threadId_ = 0;  // of its own thread
  std::thread thread_;
};

// Messages that the recorder records besides the button messages.
constexpr UINT WM_TEST_POSTED = WM_APP + 1;

}  // namespace wintest
