/*
 * Lets tests run the application inside their own process and thread, drive it through window
 * messages, and replace its clock and regional values. A fixture creates the application and its
 * form, and message pumping then stands in for the normal message loop. The helpers that read or
 * press controls go through the global MainForm, so they need a fixture that has created it. The
 * fake region and clock are single shared objects that the installed functions read on each call.
 * Teardown destroys the application and empties the thread's message queue, because the next test
 * reuses both the globals and the queue.
 */
#include "TestSupport.h"

#include <cstdio>
#include <cstring>

namespace wintest {

// The condition is tested after each dispatch pass, so even a timeout of 0 gives one pass and one
// test.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (Application) Application->ProcessMessages();
    else {
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
    }
    if (done()) return true;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives 32
    // ms.
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed >= timeoutMs) return false;
    // Sleeps at most 10 ms, so a condition that changes without a message is still noticed. With 3
    // ms left it sleeps 3, which keeps the wait within the timeout.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, (std::min)(timeoutMs - elapsed, DWORD{10}), QS_ALLINPUT);
  }
}

void PumpFor(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}

::testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  char detail[160];
  std::snprintf(detail, sizeof detail, "expected %zu bytes, got %zu; first difference at byte %zu (0x%02X vs 0x%02X)",
                expected.size(), actual.size(), at,
                at < expected.size() ? static_cast<unsigned char>(expected[at]) : 0u,
                at < actual.size() ? static_cast<unsigned char>(actual[at]) : 0u);
  return ::testing::AssertionFailure() << detail;
}

std::string WindowText(HWND window) {
  const LRESULT length = SendMessageA(window, WM_GETTEXTLENGTH, 0, 0);
  // The reported length leaves out the zero byte, but WM_GETTEXT writes it and counts it in the
  // buffer size. The resize to the copied count drops it again.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  const LRESULT copied = SendMessageA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]));
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

std::string ClassOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

RECT RectInParent(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  // The rectangle is passed as two points, its top left and bottom right corners, from screen
  // coordinates (null) to the parent's.
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::vector<std::string> Entries() {
  HWND list = MainForm->TimeListBox->Handle();
  std::vector<std::string> entries;
  const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT copied = SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<std::size_t>(copied));
    entries.push_back(text);
  }
  return entries;
}

void AddEntries(const std::vector<std::string>& entries) {
  for (const std::string& entry : entries)
    SendMessageA(MainForm->TimeListBox->Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
}

void AddEntry(const std::string& text) {
  // The text has to be in place first: SendClick returns only after the press has been handled.
  SetEditText(text);
  SendClick(MainForm->AddButton);
}

void SetEditText(const std::string& text) {
  SendMessageA(MainForm->TimeEdit->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string EditText() { return WindowText(MainForm->TimeEdit->Handle()); }

void Select(int index) { SendMessageA(MainForm->TimeListBox->Handle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0); }

// Sent straight to the window procedure, so no interval has to pass and the handling is over on
// return.
void Tick() { SendMessageA(MainForm->Timer->WindowHandle(), WM_TIMER, TTimer::TimerId, 0); }

::testing::AssertionResult ScheduleShows(bool running) {
  const bool startEnabled = IsWindowEnabled(MainForm->StartButton->Handle()) != FALSE;
  const bool stopEnabled = IsWindowEnabled(MainForm->StopButton->Handle()) != FALSE;
  const bool timer = MainForm->Timer->Enabled();
  // With running true this needs Start disabled, Stop enabled and the timer on; with false, the
  // reverse of all three.
  if (startEnabled != running && stopEnabled == running && timer == running) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the schedule should " << (running ? "run" : "be stopped") << ": Start "
                                       << (startEnabled ? "enabled" : "disabled") << ", Stop "
                                       << (stopEnabled ? "enabled" : "disabled") << ", the timer "
                                       << (timer ? "on" : "off");
}

void SendBmClick(const TButton* button) { SendMessageA(button->Handle(), BM_CLICK, 0, 0); }

void PostBmClick(const TButton* button) { PostMessageA(button->Handle(), BM_CLICK, 0, 0); }

void SendClick(const TButton* button) {
  // The control id is given as 0, so the handle in lParam is what identifies the button.
  SendMessageA(GetParent(button->Handle()), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
               reinterpret_cast<LPARAM>(button->Handle()));
}

void PostClick(const TButton* button) {
  PostMessageA(GetParent(button->Handle()), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
               reinterpret_cast<LPARAM>(button->Handle()));
}

FakeRegion& Region() {
  static FakeRegion region;
  return region;
}

namespace {

const std::string* RegionValue(unsigned long lcType) {
  // The result points into the shared region, so a value changed by a test is seen at the next
  // read. Types not listed give null, which the caller turns into 0.
  FakeRegion& region = Region();
  switch (lcType) {
    case schedule::lctype::TimeSeparator: return &region.separator;
    case schedule::lctype::AmDesignator: return &region.am;
    case schedule::lctype::PmDesignator: return &region.pm;
    case schedule::lctype::LeadingZero: return &region.leadingZero;
    case schedule::lctype::TwentyFourHours: return &region.twentyFourHours;
    case schedule::lctype::DesignatorBefore: return &region.designatorBefore;
  }
  return nullptr;
}

}  // namespace

schedule::LocaleSource FakeRegionSource() {
  return {
      [] {
        ++Region().localeReads;
        return Region().locale;
      },
      [](unsigned long, unsigned long lcType, char* buffer, int size) {
        ++Region().valueReads;
        const std::string* value = RegionValue(lcType);
        // As GetLocaleInfoA: the value and its zero byte, or 0 when they don't fit.
        if (!value || static_cast<int>(value->size()) + 1 > size) return 0;
        std::memcpy(buffer, value->c_str(), value->size() + 1);
        // The count includes the zero byte: ":" gives 2 and needs a buffer of at least 2.
        return static_cast<int>(value->size()) + 1;
      },
  };
}

FakeClock& Clock() {
  static FakeClock clock;
  return clock;
}

schedule::ClockReading ReadFakeClock() {
  ++Clock().reads;
  return Clock().reading;
}

ScopedFakeRegionAndClock::ScopedFakeRegionAndClock()
    : saved_(schedule::Calls()) {
  // The fakes outlive each test, so values and counters left by an earlier one are reset before
  // the load below reads through them.
  Region() = FakeRegion();
  Clock() = FakeClock();
  schedule::Calls() = {FakeRegionSource(), &ReadFakeClock, saved_.prefixUnit};
  schedule::LoadRegionalSettings();
}

ScopedFakeRegionAndClock::~ScopedFakeRegionAndClock() {
  // The saved calls go back before the reload; in the other order the settings would be loaded
  // from the fakes again.
  schedule::Calls() = saved_;
  schedule::LoadRegionalSettings();
}

void DestroyApplication() {
  if (Application) {
    Application->DestroyForms();
    delete Application;
  }
  MainForm = nullptr;
  // Nothing of this test is left in the queue for the next one (a quit message, a release).
  MSG message;
  // Messages are removed without being dispatched, so no window procedure runs for them.
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

void MainFormTest::SetUp() {
  // Saved before the first assertion, because GoogleTest runs TearDown even when SetUp fails, and
  // TearDown writes this value back.
  savedCalls_ = forms::Calls();
  ASSERT_EQ(Application, nullptr);
  new TApplication;
  Application->CreateForm(MainForm);
  ASSERT_NE(MainForm, nullptr);
  if (ShowsApplicationWindow()) ShowWindow(Application->Handle(), SW_SHOWNOACTIVATE);
  MainForm->Show(ShowCommand());
  // Gives the messages caused by creating and showing the form time to be dispatched before the
  // test body starts.
  PumpFor(50);
}

void MainFormTest::TearDown() {
  forms::Calls() = savedCalls_;  // before the halt, which makes system calls of its own
  DestroyApplication();
}

void ApplicationOnlyTest::SetUp() {
  ASSERT_EQ(Application, nullptr);
  new TApplication;
}

void ApplicationOnlyTest::TearDown() { DestroyApplication(); }

}  // namespace wintest
