/*
 * Drives the real main form inside the test process by sending messages to its controls, with a
 * fixed locale and clock in place of the system's. The fixture swaps entries in shared call tables
 * before it creates the application and puts them back when the test ends. The box watcher and the
 * pulse recorder each run a thread of their own, so they go on working while the main thread is
 * held up, for instance by a modal box. Both keep their records under a mutex, and their waits
 * poll those records until a time limit.
 */
#include "Desktop.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace reliability {
namespace {

// A 24-hour clock with a leading zero and ":" as the separator, whatever Wine's locale says.
int FixedLocaleInfo(unsigned long, unsigned long lcType, char* buffer, int size) {
  const char* value = "";
  switch (lcType) {
    case schedule::lctype::TimeSeparator: value = ":"; break;
    case schedule::lctype::AmDesignator: value = "AM"; break;
    case schedule::lctype::PmDesignator: value = "PM"; break;
    case schedule::lctype::LeadingZero: value = "1"; break;
    case schedule::lctype::TwentyFourHours: value = "1"; break;
    case schedule::lctype::DesignatorBefore: value = "0"; break;
    default: return 0;
  }
  const int length = static_cast<int>(std::strlen(value)) + 1;
  // Keeps to the result rules of GetLocaleInfoA: the length includes the zero byte, and 0 means
  // failure.
  if (length > size) return 0;
  std::memcpy(buffer, value, static_cast<std::size_t>(length));
  return length;
}

// Atomic because test code can also run on other threads, such as an OnPress action on the
// recorder's thread.
std::atomic<int> clockHour{7}, clockMinute{30}, clockSecond{15};
std::atomic<int> clockReadings{0};

schedule::ClockReading FixedClock() {
  ++clockReadings;
  return {clockHour, clockMinute, clockSecond};
}

std::string ClassOf(HWND window) {
  // Zero-filled, so a failed call gives an empty string.
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

}  // namespace

::testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  // If one string is the start of the other, the scan stops at the shorter length and the missing
  // byte prints as 0x00: "ab" against "abc" differs at byte 2, 0x00 vs 0x63.
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  char detail[160];
  std::snprintf(detail, sizeof detail, "expected %zu bytes, got %zu; first difference at byte %zu (0x%02X vs 0x%02X)",
                expected.size(), actual.size(), at,
                at < expected.size() ? static_cast<unsigned char>(expected[at]) : 0u,
                at < actual.size() ? static_cast<unsigned char>(actual[at]) : 0u);
  return ::testing::AssertionFailure() << detail;
}

void Pump(DWORD ms) {
  // The condition never holds, so the full time is used; even with 0 ms one dispatch pass is made.
  PumpUntil([] { return false; }, ms);
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    Application->ProcessMessages();
    if (done()) return true;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32
    // ms.
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= timeoutMs) return false;
    // New input ends the wait early. The 10 ms cap is for conditions that another thread makes
    // true, since that puts nothing in this thread's queue.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(10, timeoutMs - elapsed), QS_ALLINPUT);
  }
}

// --- MainFormTest

void MainFormTest::SetUp() {
  savedCalls_ = forms::Calls();
  savedRegional_ = schedule::Calls();
  // Swapped before the load that follows, so that the settings come from the fake.
  schedule::Calls().locale.localeInfo = &FixedLocaleInfo;
  schedule::LoadRegionalSettings();
  SetClock(7, 30, 15);
  // Zeroed before the form exists, so readings taken while it starts are counted too.
  clockReadings = 0;
  schedule::Calls().localTime = &FixedClock;

  new TApplication;
  ASSERT_NE(Application, nullptr);
  Application->CreateForm(MainForm);
  ASSERT_NE(MainForm, nullptr);
  ShowWindow(Application->Handle(), SW_SHOWNOACTIVATE);
  MainForm->Show(SW_SHOWNOACTIVATE);
  Pump(50);
}

void MainFormTest::TearDown() {
  // Put back before the forms are destroyed, so their destruction no longer runs through a test's
  // replacements.
  forms::Calls() = savedCalls_;
  if (Application) {
    Application->DestroyForms();
    delete Application;
  }
  MainForm = nullptr;
  MSG message;
  // Empties the thread's queue, a WM_QUIT included, so that nothing left over reaches the
  // application of the next test.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
  schedule::Calls() = savedRegional_;
  schedule::LoadRegionalSettings();
}

void MainFormTest::SetClock(int hour, int minute, int second) {
  clockHour = hour;
  clockMinute = minute;
  clockSecond = second;
}

int MainFormTest::ClockReadings() { return clockReadings; }

void MainFormTest::SetEditText(const std::string& text) {
  SendMessageA(MainForm->TimeEdit->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string MainFormTest::EditText() {
  const HWND edit = MainForm->TimeEdit->Handle();
  const LRESULT length = SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0);
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  // The size passed includes room for the zero byte, but the result does not count it, so the
  // resize cuts it off.
  const LRESULT copied = SendMessageA(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

void MainFormTest::Click(TButton* button) { SendMessageA(button->Handle(), BM_CLICK, 0, 0); }

void MainFormTest::PostClick(TButton* button) { PostMessageA(button->Handle(), BM_CLICK, 0, 0); }

void MainFormTest::Notify(TButton* button) {
  // The control identifier is sent as 0; the handle in lParam is what tells the parent which
  // button it was.
  SendMessageA(GetParent(button->Handle()), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
               reinterpret_cast<LPARAM>(button->Handle()));
}

void MainFormTest::AddEntry(const std::string& text) {
  SetEditText(text);
  Notify(MainForm->AddButton);
}

std::vector<std::string> MainFormTest::Entries() {
  std::vector<std::string> entries;
  const int count = MainForm->TimeListBox->Items->Count();
  entries.reserve(static_cast<std::size_t>(count));
  for (int index = 0; index < count; ++index) entries.push_back(MainForm->TimeListBox->Items->Get(index));
  return entries;
}

void MainFormTest::Select(int index) {
  // Windows sends the parent no LBN_SELCHANGE for this message, and an index of -1 clears the
  // selection.
  SendMessageA(MainForm->TimeListBox->Handle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void MainFormTest::Tick() { SendMessageA(MainForm->Timer->WindowHandle(), WM_TIMER, TTimer::TimerId, 0); }

// --- BoxWatcher

BoxWatcher::BoxWatcher(Mode mode) : mode_(mode), owner_(Application->Handle()), thread_([this] { Watch(); }) {}

BoxWatcher::~BoxWatcher() {
  // The thread is stopped and joined first, so the list of boxes no longer changes while the open
  // ones are dismissed.
  stop_ = true;
  thread_.join();
  for (HWND box : Open()) Dismiss(box);
}

void BoxWatcher::Watch() {
  while (!stop_) {
    // EnumWindows takes a plain callback, so the owner to look for and the list to fill travel
    // through its LPARAM.
    struct Search {
      HWND owner;
      std::vector<HWND> boxes;
    } search = {owner_, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          auto* s = reinterpret_cast<Search*>(data);
          // "#32770" is the window class of system dialogs, which message boxes use.
          if (GetWindow(window, GW_OWNER) == s->owner && IsWindowVisible(window) && ClassOf(window) == "#32770")
            s->boxes.push_back(window);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    for (HWND box : search.boxes) {
      bool known = false;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        // A box that stays open turns up in every scan; this check records it once.
        for (const Box& seen : seen_) known = known || (seen.window == box && IsWindow(box));
      }
      if (known) continue;
      char text[1024] = {};
      // Control 0xFFFF is the text of a standard message box. It is read without the lock because
      // the read waits for the box's thread, which could itself be waiting for the lock in Seen().
      GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.push_back({box, text});
      }
      // Comes after the recording, so a box's text is in the list before the box can close.
      if (mode_ == DismissAtOnce) Dismiss(box);
    }
    Sleep(10);
  }
}

std::vector<BoxWatcher::Box> BoxWatcher::Seen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns a copy made under the lock, so callers can go through it while the thread adds more.
  return seen_;
}

std::vector<std::string> BoxWatcher::Texts() const {
  std::vector<std::string> texts;
  for (const Box& box : Seen()) texts.push_back(box.text);
  return texts;
}

std::vector<HWND> BoxWatcher::Open() const {
  std::vector<HWND> open;
  for (const Box& box : Seen())
    if (IsWindow(box.window) && IsWindowVisible(box.window)) open.push_back(box.window);
  return open;
}

bool BoxWatcher::WaitForCount(std::size_t count, DWORD timeoutMs) const {
  const DWORD start = GetTickCount();
  // Counts every box recorded so far, closed ones included.
  while (Seen().size() < count) {
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(10);
  }
  return true;
}

void BoxWatcher::Dismiss(HWND box) { PostMessageA(box, WM_COMMAND, IDOK, 0); }

// --- PulseRecorder

namespace {
constexpr int RecorderLeft = 904, RecorderTop = 648, RecorderSize = 100;
}

PulseRecorder::PulseRecorder() {
  // Signalled once the thread has set threadId_ and window_, which the constructor and destructor
  // read.
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  thread_ = std::thread([this, ready] { Run(ready); });
  WaitForSingleObject(ready, 10000);
  CloseHandle(ready);
  // The middle of the window: 904 + 50 = 954 and 648 + 50 = 698.
  spot_ = {RecorderLeft + RecorderSize / 2, RecorderTop + RecorderSize / 2};
  if (!window_) return;
  // The pointer goes over the recorder, and the recorder must be what lies under it.
  const DWORD start = GetTickCount();
  for (;;) {
    SetCursorPos(spot_.x, spot_.y);
    POINT at = {};
    GetCursorPos(&at);
    // Both checks are needed: the pointer may have been moved again, or another window may cover
    // the spot.
    if (at.x == spot_.x && at.y == spot_.y && WindowFromPoint(spot_) == window_) {
      placed_ = true;
      break;
    }
    if (GetTickCount() - start > 5000) break;
    Sleep(20);
  }
}

PulseRecorder::~PulseRecorder() {
  // WM_QUIT ends the message loop in Run, which then destroys the window on the thread that
  // created it, as Windows requires.
  if (threadId_) PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
  thread_.join();
}

void PulseRecorder::Run(HANDLE ready) {
  // A static local, so the class is registered once per process however many recorders are made; a
  // zero atom means no window is created.
  static const ATOM atom = [] {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = &Procedure;  // no CS_DBLCLKS: every press is a press
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_HIGHLIGHT + 1));
    windowClass.lpszClassName = "ReliabilityPulseRecorder";
    return RegisterClassA(&windowClass);
  }();
  threadId_ = GetCurrentThreadId();
  HWND window = atom ? CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "ReliabilityPulseRecorder",
                                       "pulse recorder", WS_POPUP, RecorderLeft, RecorderTop, RecorderSize,
                                       RecorderSize, nullptr, nullptr, GetModuleHandleA(nullptr), this)
                     : nullptr;
  if (window) {
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
  }
  window_ = window;
  SetEvent(ready);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  if (window) DestroyWindow(window);
}

LRESULT CALLBACK PulseRecorder::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The object handed to CreateWindowExA is stored here. Messages that come earlier find a null
  // pointer, which does no harm because only the button cases use it.
  if (message == WM_NCCREATE)
    SetWindowLongPtrA(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
  auto* self = reinterpret_cast<PulseRecorder*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  switch (message) {
    case WM_MOUSEACTIVATE:
      // The window is not activated, but the press itself is still delivered.
      return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
      // Copied under the lock and called after its release, because an action that calls Events()
      // or OnPress() takes the same mutex and would deadlock.
      std::function<void(int)> action;
      int presses = 0;
      {
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->events_ += message == WM_LBUTTONDOWN ? 'D' : 'U';
        for (char event : self->events_) presses += event == 'D';
        if (message == WM_LBUTTONDOWN) action = self->onPress_;
      }
      if (action) action(presses);
      return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

std::string PulseRecorder::Events() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return events_;
}

int PulseRecorder::Presses() const {
  int count = 0;
  for (char event : Events()) count += event == 'D';
  return count;
}

int PulseRecorder::Releases() const {
  int count = 0;
  for (char event : Events()) count += event == 'U';
  return count;
}

bool PulseRecorder::WaitForPulses(int pulses, DWORD timeoutMs) const {
  const DWORD start = GetTickCount();
  // "DUD" has two presses but one release, so a wait for two pulses goes on until the second "U".
  while (Presses() < pulses || Releases() < pulses) {
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(10);
  }
  return true;
}

void PulseRecorder::OnPress(std::function<void(int)> action) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Takes effect from the next press; an empty function turns the action off.
  onPress_ = std::move(action);
}

}  // namespace reliability
