#pragma once
// Watches for message boxes from a second thread: every box that matches is recorded once (its
// window, text, caption, owner, and whether a watched window was disabled while it was open) and,
// unless told to keep them, dismissed with OK as soon as it has been drawn. The thread that shows
// the box stays in MessageBoxA meanwhile, as the user's thread would.

#include <windows.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace wintest {

struct BoxRecord {
  HWND window = nullptr;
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
  enum Mode { DismissWhenDrawn, KeepOpen };

  // Boxes owned by the application window.
  explicit MessageBoxWatcher(Mode mode = DismissWhenDrawn);
  explicit MessageBoxWatcher(const Filter& filter, Mode mode = DismissWhenDrawn);
  ~MessageBoxWatcher();  // dismisses what is still open
  MessageBoxWatcher(const MessageBoxWatcher&) = delete;
  MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

  std::vector<BoxRecord> Boxes() const;  // in the order in which they appeared
  std::size_t Count() const;
  std::vector<std::string> Texts() const;
  std::vector<HWND> Open() const;  // the boxes on screen now, oldest first
  // Waits without dispatching, so it belongs on a thread other than the main one while a box is
  // open, or on the main one while the boxes are being handled elsewhere.
  bool WaitForCount(std::size_t count, DWORD timeoutMs) const;
  static void Dismiss(HWND box);  // OK

 private:
  void Watch();
  void DismissTheDrawn();
  bool Matches(HWND window) const;

  Filter filter_;
  Mode mode_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<BoxRecord> boxes_;
  std::set<HWND> known_;  // recorded and still there
  std::vector<HWND> undrawn_;  // recorded, to be dismissed once drawn
  std::thread thread_;
};

}  // namespace wintest
