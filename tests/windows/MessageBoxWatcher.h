#pragma once
// Watches for message boxes from a second thread: every box that matches is recorded (its text,
// caption, owner, and whether a watched window was disabled while it was open) and dismissed with
// OK. The thread that shows the box stays in MessageBoxA meanwhile, as the user's thread would.

#include <windows.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace wintest {

struct BoxRecord {
  std::string text;     // the static with id 0xFFFF
  std::string caption;
  HWND owner = nullptr;
  bool watchedDisabled = false;
};

class MessageBoxWatcher {
 public:
  struct Filter {
    HWND owner = nullptr;   // boxes owned by this window, or
    DWORD processId = 0;    // boxes of this process (a box without owner)
    HWND watched = nullptr; // whose enabled state is recorded
  };

  explicit MessageBoxWatcher(const Filter& filter);
  ~MessageBoxWatcher();
  MessageBoxWatcher(const MessageBoxWatcher&) = delete;
  MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

  std::vector<BoxRecord> Boxes() const;
  std::size_t Count() const;

 private:
  void Watch();
  bool Matches(HWND window) const;
  void Dismiss(HWND box);

  Filter filter_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<BoxRecord> boxes_;
  std::set<HWND> dismissed_;  // posted OK, not yet gone
  std::thread thread_;
};

}  // namespace wintest
