// What happens during the holds of a minute scan with the real pulses, on both input paths (one per
// test program, HoldInput.h): the desktop gives the press to the window under the pointer, so a pulse
// over one of the program's own buttons clicks it, and its handler (Stop, Add, Del) runs while the
// scan goes on; a close or a session-end signal taken in a hold ends the loop only after the scan.
// The scan goes on either way, and every press gets its release. The scans begin with a tick of the
// test's own (the timer's interval is a minute, so that no tick of its own comes into a scan); the
// next tick, where the schedule goes on, is the timer's own at a short interval.
#include "HoldInput.h"
#include "WindowTestSupport.h"

#include <signal.h>
#include <unistd.h>

#include "input/InputCalls.h"
#include "linux/Application.h"
#include "linux/SessionEnd.h"
#include "schedule/RegionalSettings.h"

namespace windowtest {
namespace {

constexpr char M[] = "M";  // stands for the clock's minute, the prefix of the fixed clock's 07:30:15

std::string minute;  // M as the fixed clock's text gives it

// What the scan saw at every reading of the clock, one per entry compared: the timer enabled ("T")
// or not ("t"), the loop's end requested ("Q") or not ("q").
std::vector<std::string> readings;
schedule::ClockReading NotingClock() {
  const desktop::MainWindow* form = desktop::mainWindow;
  readings.push_back(std::string(form && form->Timer->Enabled() ? "T" : "t") + (desktop::Terminated() ? "Q" : "q"));
  return {7, 30, 15};
}

// What the first hold meets: the pulses' clicks on one of the program's buttons, or a request to
// end that comes in it.
enum class During { Stop, Add, DeleteFirst, Close, Term, Hup, Int };

// What the scan saw and sent: its readings; its presses, each followed by its release as the
// desktop took them; and how many button events the program had sent when the first click or the
// request reached the program (1: in the first hold; 2: in the wait for the answer to the first
// release; 3: in the second hold).
struct Scan {
  std::vector<std::string> readings;
  std::size_t presses;
  std::size_t sentBeforeTheFirstEvent;
};

struct HoldCase {
  const char* name;
  std::vector<std::string> entries;  // M: the clock's minute
  During during;
  // The scan with XTest, whose release leaves at once: the click of a pulse reaches its handler in
  // the next pulse's hold. Through the portal, where it differs: the program waits in its loop for
  // the portal's answer to a release, and the click reaches its handler in that wait.
  Scan scan, throughPortal;
  // The texts of the boxes the scan showed, and the entries and the schedule after it.
  std::vector<std::string> boxes;
  std::vector<std::string> entriesAfter;
  bool timerAfter;
  int exitCode;  // the loop's, for a request that ends it; -1: the loop is not run
  // The timer's next tick, when the schedule goes on: its readings and presses.
  std::size_t laterReadings, laterPresses;
};

void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.name; }

const char IndexBeyond[] = "Listenindex \xC3\xBC" "berschreitet das Maximum (3)";  // no full stop after ")"

const HoldCase holdCases[] = {
    // The first pulse clicks Stop, whose handler runs in the second pulse's hold (through the portal
    // in the first one's release): the scan still compares and pulses its last entry, and the
    // schedule is stopped after it.
    {"Stop", {M, M, M}, During::Stop, {{"Tq", "Tq", "tq"}, 3, 3}, {{"Tq", "tq", "tq"}, 3, 2}, {}, {M, M, M}, false, -1,
     0, 0},
    // Each pulse clicks Add (with XTest the last one after the scan): the entries added are not
    // compared in this scan; the next scan visits them.
    {"Add", {M, M}, During::Add, {{"Tq", "Tq"}, 2, 3}, {{"Tq", "Tq"}, 2, 2}, {}, {M, M, "06:00", "06:00"}, true, -1, 4,
     2},
    // The first pulse clicks Del, which removes the selected first entry: index 2 then holds what
    // was the fourth, the third is never compared, and index 3 is past the end of the list. Through
    // the portal Del comes before the second entry is read, and the second match, moved onto index
    // 0, is not compared again. The next tick scans the three that are left.
    {"DeleteFirst", {M, M, "C", "D"}, During::DeleteFirst, {{"Tq", "Tq", "Tq"}, 2, 3}, {{"Tq", "Tq", "Tq"}, 1, 2},
     {IndexBeyond}, {M, "C", "D"}, true, -1, 3, 1},
    // A close, or a signal that ends the session, taken in the first hold: the loop ends only after
    // the scan, with all its pulses, and with the request's exit code.
    {"Close", {M, M, M, M, M}, During::Close, {{"Tq", "TQ", "TQ", "TQ", "TQ"}, 5, 1}, {}, {}, {M, M, M, M, M}, true, 0,
     0, 0},
    {"Term", {M, M, M, M, M}, During::Term, {{"Tq", "TQ", "TQ", "TQ", "TQ"}, 5, 1}, {}, {}, {M, M, M, M, M}, true, 0,
     0, 0},
    {"Hup", {M, M, M, M, M}, During::Hup, {{"Tq", "TQ", "TQ", "TQ", "TQ"}, 5, 1}, {}, {}, {M, M, M, M, M}, true, 0,
     0, 0},
    {"Int", {M, M, M, M, M}, During::Int, {{"Tq", "TQ", "TQ", "TQ", "TQ"}, 5, 1}, {}, {}, {M, M, M, M, M}, true, 130,
     0, 0},
};

std::vector<std::string> Pulses(std::size_t presses) {
  std::vector<std::string> pulses;
  for (std::size_t i = 0; i < presses; ++i) pulses.insert(pulses.end(), {"down", "up"});
  return pulses;
}

std::vector<std::string> WithMinute(const std::vector<std::string>& entries) {
  std::vector<std::string> result;
  for (const std::string& e : entries) result.push_back(e == M ? minute : e);
  return result;
}

// The boxes the scan shows, seen from inside their own loops: each is read, with whether the
// schedule still runs while it is open, and answered as its OK button does.
struct BoxWatch {
  std::vector<std::string> texts, titles;
  std::vector<bool> runningWhileOpen;
  guint source = 0;
};

gboolean WatchBoxes(gpointer data) {
  auto* watch = static_cast<BoxWatch*>(data);
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* box = nullptr;
  for (GList* w = windows; w; w = w->next)
    if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) box = GTK_WIDGET(w->data);
  g_list_free(windows);
  if (!box) return G_SOURCE_CONTINUE;
  gchar* text = nullptr;
  g_object_get(box, "text", &text, nullptr);
  watch->texts.push_back(text ? text : "");
  g_free(text);
  watch->titles.push_back(gtk_window_get_title(GTK_WINDOW(box)));
  watch->runningWhileOpen.push_back(desktop::mainWindow->Timer->Enabled() &&
                                    gtk_widget_is_sensitive(desktop::mainWindow->StopButton));
  gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  return G_SOURCE_CONTINUE;
}

class DuringTheFirstHoldTest : public ShownFormTest, public testing::WithParamInterface<HoldCase> {
 protected:
  void SetUp() override {
    ShownFormTest::SetUp();
    if (HasFatalFailure()) return;
    savedClock_ = schedule::Calls().localTime;
    schedule::Calls().localTime = &NotingClock;
    minute = schedule::CurrentClockText().substr(0, 5);
    readings.clear();
    input_ = NewHoldInput();
    sent_ = std::make_unique<SentButtons>();
  }

  void TearDown() override {
    sent_.reset();
    input_.reset();
    schedule::Calls().localTime = savedClock_;
    ShownFormTest::TearDown();
  }

  void Prepare(const HoldCase& c) {
    desktop::MainWindow& f = Form();
    for (const std::string& entry : WithMinute(c.entries)) {
      gtk_entry_set_text(GTK_ENTRY(f.TimeEdit), entry.c_str());
      gtk_button_clicked(GTK_BUTTON(f.AddButton));
    }
    gtk_entry_set_text(GTK_ENTRY(f.TimeEdit), "06:00");  // what a click on Add adds
    gtk_button_clicked(GTK_BUTTON(f.StartButton));       // a minute's interval: no tick of its own comes
    switch (c.during) {
      case During::Stop: PointAtButton(f.StopButton); break;
      case During::Add: PointAtButton(f.AddButton); break;
      case During::DeleteFirst: {
        GtkTreePath* first = gtk_tree_path_new_from_indices(0, -1);
        gtk_tree_selection_select_path(gtk_tree_view_get_selection(GTK_TREE_VIEW(f.TimeListBox)), first);
        gtk_tree_path_free(first);
        PointAtButton(f.DelButton);
        break;
      }
      default: input_->PointAt(f.Label1); break;  // where a click does nothing
    }
  }

  // The pointer over a button whose clicks note when the first one came.
  void PointAtButton(GtkWidget* button) {
    g_signal_connect_swapped(button, "clicked", G_CALLBACK(&NoteTheFirstEvent), this);
    input_->PointAt(button);
  }

  static void NoteTheFirstEvent(DuringTheFirstHoldTest* self) {
    if (self->sentBeforeTheFirstEvent_ < 0)
      self->sentBeforeTheFirstEvent_ = static_cast<int>(self->sent_->Events().size());
  }

  // The request that ends the loop, sent 20 ms into the first hold.
  static gboolean SendRequest(gpointer data) {
    auto* self = static_cast<DuringTheFirstHoldTest*>(data);
    NoteTheFirstEvent(self);
    switch (self->GetParam().during) {
      case During::Close: gtk_window_close(GTK_WINDOW(self->Form().Window())); break;
      case During::Term: kill(getpid(), SIGTERM); break;
      case During::Hup: kill(getpid(), SIGHUP); break;
      case During::Int: kill(getpid(), SIGINT); break;
      default: break;
    }
    return G_SOURCE_REMOVE;
  }

  // The scan in the loop of the program, as the request to end it comes in its first hold.
  void ScanInTheLoop() {
    desktop::WatchSessionEndSignals();
    g_idle_add(
        [](gpointer data) -> gboolean {
          auto* self = static_cast<DuringTheFirstHoldTest*>(data);
          g_timeout_add(20, &SendRequest, self);
          self->Form().Timer->Tick();
          return G_SOURCE_REMOVE;
        },
        this);
    desktop::RunMessageLoop();
    visibleAtTheLoopsEnd_ = gtk_widget_get_visible(Form().Window());
  }

  std::unique_ptr<HoldInput> input_;
  std::unique_ptr<SentButtons> sent_;  // what the program sent, whatever the desktop took
  int sentBeforeTheFirstEvent_ = -1;
  bool visibleAtTheLoopsEnd_ = false;

 private:
  schedule::ClockReading (*savedClock_)() = nullptr;
};

TEST_P(DuringTheFirstHoldTest, ActsInTheMiddleOfTheScanAndTheScanGoesOn) {
  const HoldCase& c = GetParam();
  desktop::MainWindow& f = Form();
  Prepare(c);
  BoxWatch watch;
  watch.source = g_timeout_add(20, &WatchBoxes, &watch);
  if (c.exitCode >= 0) {
    ScanInTheLoop();
    EXPECT_TRUE(desktop::Terminated());
    EXPECT_EQ(c.exitCode, desktop::ExitCode());
    EXPECT_TRUE(visibleAtTheLoopsEnd_) << "the window went before the loop had ended";
  } else {
    f.Timer->Tick();
  }
  // Every pulse down and up, the last release taken by the desktop.
  EXPECT_FALSE(input_->ButtonHeld()) << "the desktop holds the button down after the scan";

  const Scan& scan = ThisProgramsPath() == Path::Portal && !c.throughPortal.readings.empty() ? c.throughPortal : c.scan;
  EXPECT_EQ(scan.readings, readings) << "one reading per entry compared: " << testing::PrintToString(readings);
  EXPECT_EQ(Pulses(scan.presses), input_->Pulses());
  EXPECT_EQ(static_cast<int>(scan.sentBeforeTheFirstEvent), sentBeforeTheFirstEvent_)
      << "button events sent when the first click or the request came";
  EXPECT_EQ(std::vector<std::string>(c.boxes.begin(), c.boxes.end()), watch.texts);
  for (const std::string& title : watch.titles) EXPECT_EQ(desktop::ApplicationTitle(), title);
  EXPECT_EQ(std::vector<bool>(watch.texts.size(), true), watch.runningWhileOpen) << "the schedule stopped for a box";
  EXPECT_EQ(WithMinute(c.entriesAfter), Entries(f));
  EXPECT_EQ(-1, f.SelectedIndex());
  EXPECT_EQ(c.timerAfter, f.Timer->Enabled());
  EXPECT_EQ(!c.timerAfter, gtk_widget_is_sensitive(f.StartButton));
  EXPECT_EQ(c.timerAfter, gtk_widget_is_sensitive(f.StopButton));

  if (c.laterReadings) {
    // The schedule goes on: the timer's own next tick, at a short interval, with the pointer where
    // a click does nothing.
    input_->PointAt(f.Label1);
    const std::size_t readingsBefore = readings.size(), pulsesBefore = input_->Pulses().size();
    f.Timer->SetInterval(500);
    const bool ticked = PumpUntil([&] { return readings.size() >= readingsBefore + c.laterReadings; }, 15000);
    f.Timer->SetEnabled(false);
    EXPECT_TRUE(ticked) << "no tick came after the scan";
    EXPECT_EQ(c.laterReadings, readings.size() - readingsBefore);
    const std::vector<std::string> pulses = input_->Pulses();
    const auto laterFrom = pulses.begin() + static_cast<std::ptrdiff_t>(pulsesBefore);
    EXPECT_EQ(Pulses(c.laterPresses), std::vector<std::string>(laterFrom, pulses.end()));
    EXPECT_EQ(c.boxes.size(), watch.texts.size()) << "the next scan showed a box";
  }
  g_source_remove(watch.source);
}

}  // namespace

SentButtons::SentButtons() : saved_(input::Calls().pulse.mouseEvent) {
  input::Calls().pulse.mouseEvent = [this](std::uint32_t flags, std::int32_t dx, std::int32_t dy, std::uint32_t data,
                                           std::uintptr_t extra) {
    if (flags & input::LeftDown) events_.push_back("down");
    if (flags & input::LeftUp) events_.push_back("up");
    saved_(flags, dx, dy, data, extra);
  };
}

SentButtons::~SentButtons() { input::Calls().pulse.mouseEvent = saved_; }

namespace {

const char* PathName(Path path) { return path == Path::Portal ? "Portal" : "XTest"; }

// Named by path and case, so that the two test programs' rows tell themselves apart in one run.
std::string CaseName(const char* name) { return std::string(PathName(ThisProgramsPath())) + "_" + name; }

INSTANTIATE_TEST_SUITE_P(Cases, DuringTheFirstHoldTest, testing::ValuesIn(holdCases),
                         [](const testing::TestParamInfo<HoldCase>& p) { return CaseName(p.param.name); });

// At rest, with the schedule on, a signal that ends the session ends the loop at once, with its exit
// code, and no button is left down.
struct RestCase {
  const char* name;
  int signal;
  int exitCode;
};

class SignalAtRestTest : public ShownFormTest, public testing::WithParamInterface<RestCase> {};

TEST_P(SignalAtRestTest, EndsTheLoopAtOnce) {
  const std::unique_ptr<HoldInput> input = NewHoldInput();
  gtk_button_clicked(GTK_BUTTON(Form().StartButton));
  desktop::WatchSessionEndSignals();
  static int signalToSend = 0;
  signalToSend = GetParam().signal;
  g_timeout_add(20, [](gpointer) -> gboolean {
    kill(getpid(), signalToSend);
    return G_SOURCE_REMOVE;
  }, nullptr);
  desktop::RunMessageLoop();
  EXPECT_EQ(GetParam().exitCode, desktop::ExitCode());
  EXPECT_TRUE(Form().Timer->Enabled());
  EXPECT_FALSE(input->ButtonHeld());
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalAtRestTest,
                         testing::Values(RestCase{"Term", SIGTERM, 0}, RestCase{"Hup", SIGHUP, 0},
                                         RestCase{"Int", SIGINT, 130}),
                         [](const testing::TestParamInfo<RestCase>& p) { return CaseName(p.param.name); });

}  // namespace
}  // namespace windowtest
