#pragma once
// A small top-most window of the test's own that records the messages it receives, with the time
// of each (timeGetTime, 1 ms steps). Put the pointer over it and the click pulse's press and release
// arrive here. It never takes the activation, so a click on it leaves the focus where it was.

#include <windows.h>

#include <functional>
#include <vector>

namespace wintest {

class RecorderWindow {
 public:
  struct Event {
    UINT message;
    DWORD time;
    POINT at;  // the client position of a button message
  };

  RecorderWindow(int x, int y, int width, int height);
  ~RecorderWindow();
  RecorderWindow(const RecorderWindow&) = delete;
  RecorderWindow& operator=(const RecorderWindow&) = delete;

  HWND Handle() const { return handle_; }
  POINT ScreenCenter() const;
  // Moves the pointer to the centre and waits until the system has it there.
  bool PointAtCenter() const;

  std::vector<Event> events;
  std::vector<Event> Only(UINT message) const;
  // Runs for every recorded message, after it is recorded.
  std::function<void(const Event&)> onEvent;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND handle_ = nullptr;
};

// Messages that the recorder records besides the button messages.
constexpr UINT WM_TEST_POSTED = WM_APP + 1;

}  // namespace wintest
