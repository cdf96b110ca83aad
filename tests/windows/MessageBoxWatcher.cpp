/*
 * A second thread goes through the top-level windows about every 5 ms, records each new box that
 * matches the filter and posts OK to it. The records are shared with the caller's thread under
 * mutex_, while the set of dismissed windows is used by the polling thread alone. Destruction sets
 * stop_ and waits for the current pass to end.
 */
#include "MessageBoxWatcher.h"

namespace wintest {
namespace {

constexpr int BoxTextId = 0xFFFF;

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

std::string ClassName(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

}  // namespace

// thread_ is the last member of the class, so everything Watch() uses is initialised before the
// thread starts.
MessageBoxWatcher::MessageBoxWatcher(const Filter& filter) : filter_(filter), thread_([this] { Watch(); }) {}

MessageBoxWatcher::~MessageBoxWatcher() {
  stop_ = true;
  thread_.join();
}

std::vector<BoxRecord> MessageBoxWatcher::Boxes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return boxes_;
}

std::size_t MessageBoxWatcher::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return boxes_.size();
}

bool MessageBoxWatcher::Matches(HWND window) const {
  // "#32770" is the system's window class for dialogs, message boxes included.
  if (ClassName(window) != "#32770" || !IsWindowVisible(window)) return false;
  // With an owner set, processId is ignored.
  if (filter_.owner) return GetWindow(window, GW_OWNER) == filter_.owner;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == filter_.processId;
}

// Posted, not sent, so the watcher does not wait for the box's thread.
void MessageBoxWatcher::Dismiss(HWND box) { PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }

void MessageBoxWatcher::Watch() {
  while (!stop_) {
    std::vector<HWND> windows;
    EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&windows));
    // Windows can reuse a handle, so closed windows must leave the set or a later box might be
    // skipped.
    for (auto it = dismissed_.begin(); it != dismissed_.end();)
      it = IsWindow(*it) ? std::next(it) : dismissed_.erase(it);
    for (HWND window : windows) {
      if (dismissed_.count(window) || !Matches(window)) continue;
      // Read everything before taking the lock: the reads are messages to the box's thread.
      BoxRecord record;
      record.watchedDisabled = filter_.watched && !IsWindowEnabled(filter_.watched);
      char text[1024] = {};
      GetDlgItemTextA(window, BoxTextId, text, sizeof text);
      record.text = text;
      char caption[256] = {};
      GetWindowTextA(window, caption, sizeof caption);
      record.caption = caption;
      record.owner = GetWindow(window, GW_OWNER);
      Dismiss(window);
      dismissed_.insert(window);
      std::lock_guard<std::mutex> lock(mutex_);
      boxes_.push_back(record);
    }
    Sleep(5);
  }
}

}  // namespace wintest
