#include "MessageBoxWatcher.h"

#include "app/Application.h"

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

MessageBoxWatcher::Filter OfTheApplication() {
  MessageBoxWatcher::Filter filter;
  filter.owner = Application->Handle();
  return filter;
}

}  // namespace

MessageBoxWatcher::MessageBoxWatcher(Mode mode) : MessageBoxWatcher(OfTheApplication(), mode) {}

MessageBoxWatcher::MessageBoxWatcher(const Filter& filter, Mode mode)
    : filter_(filter), mode_(mode), thread_([this] { Watch(); }) {}

MessageBoxWatcher::~MessageBoxWatcher() {
  stop_ = true;
  thread_.join();
  for (HWND box : Open()) Dismiss(box);
}

std::vector<BoxRecord> MessageBoxWatcher::Boxes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return boxes_;
}

std::size_t MessageBoxWatcher::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return boxes_.size();
}

std::vector<std::string> MessageBoxWatcher::Texts() const {
  std::vector<std::string> texts;
  for (const BoxRecord& box : Boxes()) texts.push_back(box.text);
  return texts;
}

std::vector<HWND> MessageBoxWatcher::Open() const {
  std::vector<HWND> open;
  for (const BoxRecord& box : Boxes())
    if (IsWindow(box.window) && IsWindowVisible(box.window)) open.push_back(box.window);
  return open;
}

bool MessageBoxWatcher::WaitForCount(std::size_t count, DWORD timeoutMs) const {
  const DWORD start = GetTickCount();
  while (Count() < count) {
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(10);
  }
  return true;
}

bool MessageBoxWatcher::Matches(HWND window) const {
  if (ClassName(window) != "#32770" || !IsWindowVisible(window)) return false;
  if (filter_.owner) return GetWindow(window, GW_OWNER) == filter_.owner;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  return process == filter_.processId;
}

void MessageBoxWatcher::Dismiss(HWND box) { PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }

// A user's OK comes to a box that is on the screen and drawn. A posted OK comes before the input
// that was queued for the box's thread when the box opened, and before the box's first paint: posted
// sooner, it ends the modal loop before that input has reached it, and the input then goes to
// windows that the box no longer disables. Input comes before paint, so once the box has been
// drawn, its loop has had everything queued before it.
void MessageBoxWatcher::DismissTheDrawn() {
  for (auto it = undrawn_.begin(); it != undrawn_.end();) {
    if (!IsWindow(*it)) {
      it = undrawn_.erase(it);
    } else if (!GetUpdateRect(*it, nullptr, FALSE)) {
      Dismiss(*it);
      it = undrawn_.erase(it);
    } else {
      ++it;
    }
  }
}

void MessageBoxWatcher::Watch() {
  while (!stop_) {
    std::vector<HWND> windows;
    EnumWindows(&CollectTopLevel, reinterpret_cast<LPARAM>(&windows));
    // A handle that is gone may come back as a new box.
    for (auto it = known_.begin(); it != known_.end();) it = IsWindow(*it) ? std::next(it) : known_.erase(it);
    for (HWND window : windows) {
      if (known_.count(window) || !Matches(window)) continue;
      // Read everything before taking the lock: the reads are messages to the box's thread.
      BoxRecord record;
      record.window = window;
      record.watchedDisabled = filter_.watched && !IsWindowEnabled(filter_.watched);
      char text[1024] = {};
      GetDlgItemTextA(window, BoxTextId, text, sizeof text);
      record.text = text;
      char caption[256] = {};
      GetWindowTextA(window, caption, sizeof caption);
      record.caption = caption;
      record.owner = GetWindow(window, GW_OWNER);
      known_.insert(window);
      if (mode_ == DismissWhenDrawn) undrawn_.push_back(window);
      std::lock_guard<std::mutex> lock(mutex_);
      boxes_.push_back(record);
    }
    DismissTheDrawn();
    Sleep(5);
  }
}

}  // namespace wintest
