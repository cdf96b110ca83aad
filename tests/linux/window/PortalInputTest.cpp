// The clicks of a Wayland session, through the desktop portal's RemoteDesktop session: the window
// on GDK's Wayland back-end (a headless weston), the portal a fake on the test's private session
// bus. Start asks once and keeps the session; the schedule runs from Start while the desktop asks.
// A refusal, a session that ends (the desktop closes it, the portal or its service leaves), a
// desktop that does not answer and a quit while it asks each end in the box's German text, with
// no press left without its release.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <signal.h>

#include <cstdlib>

#include <memory>
#include <string>
#include <vector>

#include "FakePortal.h"
#include "text/ExceptionText.h"
#include "linux/Application.h"
#include "text/Cp1252.h"
#include "linux/InputMessages.h"
#include "linux/MainWindow.h"
#include "linux/PortalSession.h"
#include "linux/Program.h"
#include "schedule/RegionalSettings.h"

namespace windowtest {
namespace {

namespace messages = desktop::messages;

constexpr std::uint32_t Pressed = 1, Released = 0;
constexpr std::int32_t LeftButton = 272;

// The box's text for a message: UTF-8, with the display's full stop.
std::string Box(const std::string& message) {
  return text::Cp1252ToUtf8(text::ExceptionDisplayText(message, [](unsigned char) { return false; }));
}
std::string Box(const std::string& lead, const std::string& why, const std::string& tail = messages::AskAgain) {
  return Box(lead + why + tail);
}

bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 15000) {
  const gint64 end = g_get_monotonic_time() + static_cast<gint64>(timeoutMs) * 1000;
  while (!condition()) {
    if (g_get_monotonic_time() > end) return false;
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1000);
  }
  return true;
}

// Every box the program shows is read and dismissed, from inside the box's own loop.
gboolean DismissBoxes(gpointer shown) {
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next) {
    if (!GTK_IS_MESSAGE_DIALOG(w->data) || !gtk_widget_get_visible(GTK_WIDGET(w->data))) continue;
    gchar* text = nullptr;
    g_object_get(w->data, "text", &text, nullptr);
    static_cast<std::vector<std::string>*>(shown)->push_back(text ? text : "");
    g_free(text);
    gtk_dialog_response(GTK_DIALOG(w->data), GTK_RESPONSE_OK);
  }
  g_list_free(windows);
  return G_SOURCE_CONTINUE;
}

class PortalTest : public testing::Test {
 public:  // reached from the sources a test attaches
  void SetUp() override {
    ASSERT_STREQ("GdkWaylandDisplay", G_OBJECT_TYPE_NAME(gdk_display_get_default()));
    portal = std::make_unique<FakePortal>();
    // A fixed clock, so that the one entry matches at every tick the test runs.
    schedule::Calls().localTime = [] { return schedule::ClockReading{7, 30, 0}; };
    form_ = std::make_unique<desktop::MainWindow>(desktop::MainFormDescriptionText());
    desktop::mainWindow = form_.get();
    gtk_widget_show(form_->Window());
    watcher_ = g_timeout_add(20, &DismissBoxes, &boxes);
    gtk_entry_set_text(GTK_ENTRY(form_->TimeEdit), schedule::CurrentClockText().substr(0, 5).c_str());
    gtk_button_clicked(GTK_BUTTON(form_->AddButton));
  }

  void TearDown() override {
    g_source_remove(watcher_);
    desktop::mainWindow = nullptr;
    form_.reset();
  }

  desktop::MainWindow& Form() { return *form_; }
  void Start() { gtk_button_clicked(GTK_BUTTON(form_->StartButton)); }
  void Stop() { gtk_button_clicked(GTK_BUTTON(form_->StopButton)); }
  // The timer's tick as its source dispatches it: the scan, guarded, with the box for what escapes.
  void Tick() { form_->Timer->Tick(); }
  // Runs the program's message loop with STEP as its first work, as a tick or a click from the
  // loop would come, until the loop ends.
  void RunLoopAfter(void (PortalTest::*step)()) {
    pending_ = step;
    g_idle_add(
        [](gpointer test) -> gboolean {
          auto* self = static_cast<PortalTest*>(test);
          (self->*self->pending_)();
          return G_SOURCE_REMOVE;
        },
        this);
    desktop::RunMessageLoop();
  }
  void (PortalTest::*pending_)() = nullptr;

  bool Running() const {
    return !gtk_widget_is_sensitive(form_->StartButton) && gtk_widget_is_sensitive(form_->StopButton) &&
           form_->Timer->Enabled();
  }
  bool Stopped() const {
    return gtk_widget_is_sensitive(form_->StartButton) && !gtk_widget_is_sensitive(form_->StopButton) &&
           !form_->Timer->Enabled();
  }
  // The button events the portal received, as (state) in order, for the given session.
  std::vector<std::uint32_t> States(const std::string& session) const {
    std::vector<std::uint32_t> states;
    for (const FakePortal::ButtonEvent& e : portal->buttons) {
      EXPECT_EQ(LeftButton, e.button);
      if (e.session == session) states.push_back(e.state);
    }
    return states;
  }

  std::unique_ptr<FakePortal> portal;
  std::vector<std::string> boxes;  // the texts of the boxes shown, in order

 private:
  std::unique_ptr<desktop::MainWindow> form_;
  guint watcher_ = 0;
};

TEST_F(PortalTest, ConsentAtStartThenEachTickIsOnePressAndOneReleaseWithTheHoldBetween) {
  Start();
  EXPECT_TRUE(Running());
  EXPECT_EQ(1, portal->createSessions);
  EXPECT_EQ(std::vector<std::uint32_t>{2}, portal->selectedTypes);  // the pointer only
  EXPECT_EQ(1, portal->starts);
  EXPECT_TRUE(portal->buttons.empty()) << "nothing is clicked at Start";

  Tick();
  ASSERT_EQ((std::vector<std::uint32_t>{Pressed, Released}), States(portal->session));
  // The hold runs between them (a pulse without it gives about a millisecond); only a lower bound,
  // since a loaded machine can delay either.
  EXPECT_GE(portal->buttons[1].atUs - portal->buttons[0].atUs, 50000);
  Tick();
  EXPECT_EQ((std::vector<std::uint32_t>{Pressed, Released, Pressed, Released}), States(portal->session));
  EXPECT_EQ(1, portal->starts) << "later ticks click without asking";
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(Running());
}

TEST_F(PortalTest, StopAndStartKeepTheSessionWhileItLives) {
  Start();
  Stop();
  EXPECT_TRUE(Stopped());
  EXPECT_TRUE(portal->closedSessions.empty()) << "Stop leaves the session open";
  Start();
  EXPECT_TRUE(Running());
  EXPECT_EQ(1, portal->createSessions);
  EXPECT_EQ(1, portal->starts);
  Tick();
  EXPECT_EQ((std::vector<std::uint32_t>{Pressed, Released}), States(portal->session));
  EXPECT_TRUE(boxes.empty());
}

struct RefusalCase {
  const char* name;
  std::uint32_t response;
  std::uint32_t devices;
  const char* message;
};

class PortalRefusalTest : public PortalTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(PortalRefusalTest, StartSaysWhyAndTheScheduleStaysStoppedAndTheNextStartAsksAgain) {
  portal->startResponse = GetParam().response;
  portal->grantedDevices = GetParam().devices;
  Start();
  EXPECT_EQ(std::vector<std::string>{Box(GetParam().message)}, boxes);
  EXPECT_TRUE(Stopped());
  EXPECT_EQ(1, portal->starts);
  Tick();  // should a tick come all the same, nothing is pressed without a session
  EXPECT_TRUE(portal->buttons.empty());
  EXPECT_EQ(2u, boxes.size());
  EXPECT_EQ(Box(messages::ClickNotSent, messages::NoRemoteControl), boxes.back());
  portal->startResponse = 0;
  portal->grantedDevices = 2;
  Start();
  EXPECT_EQ(2, portal->starts) << "a refusal is not remembered";
  EXPECT_EQ(2, portal->createSessions);
  EXPECT_TRUE(Running());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PortalRefusalTest,
    testing::Values(RefusalCase{"Cancelled", 1, 0, messages::RemoteControlRefused},
                    RefusalCase{"EndedOtherwise", 2, 0, messages::RemoteControlRequestFailed},
                    RefusalCase{"SharedWithTheSwitchOff", 0, 0, messages::NoPointerGranted},
                    RefusalCase{"KeyboardOnly", 0, 1, messages::NoPointerGranted}),
    [](const testing::TestParamInfo<RefusalCase>& p) { return p.param.name; });

TEST(PortalTextTest, TheTextsReadAsWritten) {
  EXPECT_EQ("Mausklicks k\xC3\xB6nnen nicht erzeugt werden: Die Fernsteuerung wurde nicht erlaubt.",
            Box(messages::RemoteControlRefused));
  EXPECT_EQ("Mausklicks k\xC3\xB6nnen nicht erzeugt werden: Der Desktop konnte die Anfrage zur Fernsteuerung nicht "
            "ausf\xC3\xBChren.",
            Box(messages::RemoteControlRequestFailed));
  EXPECT_EQ("Mausklick nicht gesendet: Die Fernsteuerung durch den Desktop wurde beendet; Stop und Start fragen "
            "erneut.",
            Box(messages::ClickNotSent, messages::EndedByDesktop));
  EXPECT_EQ("Die Maustaste wurde gedr\xC3\xBC" "ckt, aber nicht losgelassen: Die Fernsteuerung durch den Desktop "
            "wurde w\xC3\xA4hrend des Klicks beendet; Stop und Start fragen erneut.",
            Box(messages::ReleaseNotSent, messages::EndedByDesktopDuringClick));
}

enum class Ending { ClosedByTheDesktop, PortalLeftTheBus, ServiceLeftTheBus, BusEnded };

// The test's private session bus ends (its daemon killed): for the rest of this test's process.
void EndTheSessionBus() {
  const char* bus = std::getenv("MORVANE_TEST_BUS_PID");
  ASSERT_TRUE(bus && std::atoi(bus) > 0);
  kill(std::atoi(bus), SIGKILL);
}

// How a session ends, and what the box says of it at the next tick and during a hold.
struct EndingCase {
  const char* name;
  Ending ending;
  const char* atTick;
  std::string duringHold;
};

void EndSession(FakePortal& portal, Ending ending) {
  switch (ending) {
    case Ending::ClosedByTheDesktop: portal.CloseSession(); break;
    case Ending::PortalLeftTheBus: portal.Leave(); break;
    case Ending::ServiceLeftTheBus: portal.LeaveBackEnd(); break;
    case Ending::BusEnded: EndTheSessionBus(); break;
  }
}

class PortalEndingTest : public PortalTest, public testing::WithParamInterface<EndingCase> {};
class PortalRestartTest : public PortalEndingTest {};

TEST_P(PortalRestartTest, TheNextTickSaysSoWithoutAPressAndStopAndStartAskAgain) {
  Start();
  ASSERT_TRUE(Running());
  const std::string first = portal->session;
  EndSession(*portal, GetParam().ending);
  ASSERT_TRUE(PumpUntil([] { return !desktop::ThePortalSession().Alive(); })) << "the end went unnoticed";
  Tick();
  EXPECT_EQ(std::vector<std::string>{Box(messages::ClickNotSent, GetParam().atTick)}, boxes);
  EXPECT_TRUE(portal->buttons.empty()) << "no press without a session";
  EXPECT_TRUE(Running()) << "the schedule goes on, as after any exception in the tick";

  if (GetParam().ending == Ending::PortalLeftTheBus) {  // the bus starts it again
    portal.reset();
    portal = std::make_unique<FakePortal>();
  }
  // After its service has ended, the portal answers the next CreateSession with 2 (that call
  // starts the service again); one after the service is back works.
  const int asked = portal->starts;
  Stop();
  Start();
  EXPECT_EQ(asked + 1, portal->starts) << "Start asks again";
  EXPECT_NE(first, portal->session);
  EXPECT_EQ(1u, boxes.size()) << boxes.back();
  Tick();
  EXPECT_EQ((std::vector<std::uint32_t>{Pressed, Released}), States(portal->session));
  EXPECT_EQ(1u, boxes.size());
}

TEST_P(PortalEndingTest, DuringTheHoldTheBoxSaysWhatBecameOfTheButton) {
  Start();
  const std::string first = portal->session;
  portal->onButton = [this](std::uint32_t state) {
    if (state == Pressed) EndSession(*portal, GetParam().ending);
  };
  Tick();
  EXPECT_EQ((std::vector<std::uint32_t>{Pressed}), States(first));
  EXPECT_EQ(std::vector<std::string>{Box(messages::ReleaseNotSent, GetParam().duringHold)}, boxes);
  EXPECT_TRUE(Running());
  // With the portal gone, only the service behind it can let the desktop's button go.
  const std::vector<std::string> closedThere =
      GetParam().ending == Ending::PortalLeftTheBus ? std::vector<std::string>{first} : std::vector<std::string>{};
  EXPECT_EQ(closedThere, portal->backEndClosed);
}

const EndingCase endings[] = {
    {"ClosedByTheDesktop", Ending::ClosedByTheDesktop, messages::EndedByDesktop, messages::EndedByDesktopDuringClick},
    {"PortalLeftTheBus", Ending::PortalLeftTheBus, messages::EndedWithPortal,
     std::string(messages::EndedWithPortalDuringClick) + messages::ButtonFreedThroughBackEnd},
    {"ServiceLeftTheBus", Ending::ServiceLeftTheBus, messages::EndedWithBackEnd, messages::EndedWithBackEndDuringClick},
    {"BusEnded", Ending::BusEnded, messages::EndedWithBus, messages::EndedWithBusDuringClick},
};
std::string EndingName(const testing::TestParamInfo<EndingCase>& p) { return p.param.name; }

INSTANTIATE_TEST_SUITE_P(Endings, PortalEndingTest, testing::ValuesIn(endings), EndingName);
// With the bus gone there is nothing to ask again.
INSTANTIATE_TEST_SUITE_P(Endings, PortalRestartTest, testing::ValuesIn(endings, endings + 3), EndingName);

// A busy portal was seen to answer 2 again for a moment after the service had come back and
// served RemoteDesktop: Start asks again until the portal answers, within the answer time (a
// portal that never does gives the box once that has passed).
struct LaggingPortalCase {
  const char* name;
  int failuresAfterReturn;
  bool clicks;
};
class PortalLagTest : public PortalTest, public testing::WithParamInterface<LaggingPortalCase> {};

TEST_P(PortalLagTest, StartAsksAgainUntilThePortalAnswersWithinTheAnswerTime) {
  desktop::PortalTimeouts().answerMs = 2000;
  Start();
  portal->failuresAfterReturn = GetParam().failuresAfterReturn;
  portal->LeaveBackEnd();
  ASSERT_TRUE(PumpUntil([] { return !desktop::ThePortalSession().Alive(); }));
  Stop();
  Start();
  if (GetParam().clicks) {
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    Tick();
    EXPECT_EQ((std::vector<std::uint32_t>{Pressed, Released}), States(portal->session));
  } else {
    EXPECT_EQ(std::vector<std::string>{Box(messages::RemoteControlRequestFailed)}, boxes);
    EXPECT_TRUE(Stopped());
  }
}

INSTANTIATE_TEST_SUITE_P(Lags, PortalLagTest,
                         testing::Values(LaggingPortalCase{"ForAMoment", 3, true},
                                         LaggingPortalCase{"ForGood", 1000, false}),
                         [](const testing::TestParamInfo<LaggingPortalCase>& p) { return p.param.name; });

TEST_F(PortalTest, WhenTheSessionBusEndsTheTickSaysSoAndStartSaysThereIsNoBus) {
  Start();
  EndTheSessionBus();
  ASSERT_TRUE(PumpUntil([] { return !desktop::ThePortalSession().Alive(); })) << "the end went unnoticed";
  Tick();
  EXPECT_EQ(std::vector<std::string>{Box(messages::ClickNotSent, messages::EndedWithBus)}, boxes);
  EXPECT_TRUE(Running());
  Stop();
  Start();
  EXPECT_EQ((std::vector<std::string>{Box(messages::ClickNotSent, messages::EndedWithBus), Box(messages::NoSessionBus)}),
            boxes);
  EXPECT_TRUE(Stopped());
}

// The desktop closes the session of a press during its hold, and Stop and Start open another one
// before the release: the release would reach a session that never saw the press.
TEST_F(PortalTest, AReleaseNeverGoesToASessionOpenedAfterItsPress) {
  Start();
  const std::string first = portal->session;
  portal->onButton = [this](std::uint32_t state) {
    if (state != Pressed) return;
    portal->CloseSession();
    g_idle_add(
        [](gpointer test) -> gboolean {
          auto* self = static_cast<PortalTest*>(test);
          if (desktop::ThePortalSession().Alive()) return G_SOURCE_CONTINUE;  // the Closed signal first
          self->Stop();
          self->Start();
          return G_SOURCE_REMOVE;
        },
        this);
  };
  Tick();
  ASSERT_NE(first, portal->session) << "no second session during the hold";
  EXPECT_EQ(2, portal->starts);
  EXPECT_EQ((std::vector<std::uint32_t>{Pressed}), States(first));
  EXPECT_EQ(std::vector<std::uint32_t>{}, States(portal->session)) << "a release without its press";
  EXPECT_EQ(std::vector<std::string>{Box(messages::ReleaseNotSent, messages::NewSessionDuringClick)}, boxes);
}

// A program that is about to end does not tell the user to press Stop and Start.
TEST_F(PortalTest, ASessionThatEndsDuringTheHoldOfAClosingProgramSaysNothingOfStopAndStart) {
  Start();
  portal->onButton = [this](std::uint32_t state) {
    if (state != Pressed) return;
    desktop::PostQuit();
    portal->CloseSession();
  };
  RunLoopAfter(&PortalTest::Tick);
  EXPECT_EQ(std::vector<std::string>{Box(messages::ReleaseNotSent, messages::EndedByDesktopDuringClick, "")}, boxes);
}

// A close during the hold ends nothing early: the release goes out and is answered, and the loop
// ends only after the scan.
TEST_F(PortalTest, ACloseDuringTheHoldStillSendsTheRelease) {
  Start();
  portal->onButton = [](std::uint32_t state) {
    if (state == Pressed) desktop::PostQuit();
  };
  RunLoopAfter(&PortalTest::Tick);
  EXPECT_EQ((std::vector<std::uint32_t>{Pressed, Released}), States(portal->session));
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(desktop::ThePortalSession().Alive());
}

TEST_F(PortalTest, AClickThePortalRefusesIsReportedAndTheNextStartAsksAgain) {
  Start();
  portal->refuseButtons = true;
  Tick();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ(0u, boxes[0].find(text::Cp1252ToUtf8(messages::ClickRefused))) << boxes[0];
  EXPECT_TRUE(portal->buttons.empty());
  EXPECT_EQ(std::vector<std::string>{portal->session}, portal->closedSessions);
  portal->refuseButtons = false;
  Stop();
  Start();
  EXPECT_EQ(2, portal->starts);
}

TEST_F(PortalTest, ADesktopThatDoesNotAnswerStartGetsItsDialogTakenAwayAndStartSaysSo) {
  desktop::PortalTimeouts().consentMs = 1500;
  portal->holdStartAnswer = true;
  Start();
  EXPECT_EQ(std::vector<std::string>{Box(messages::ConsentNotGiven)}, boxes);
  EXPECT_TRUE(Stopped());
  // The closes travel over the bus to the stand-in portal: on a loaded machine after the box.
  PumpUntil([&] { return !portal->closedRequests.empty() && !portal->closedSessions.empty(); });
  EXPECT_EQ(1u, portal->closedRequests.size()) << "the request whose dialog is open is closed";
  EXPECT_EQ(std::vector<std::string>{portal->session}, portal->closedSessions);
}

// While the desktop asks, the main loop runs: the window's handlers work, and a second Start waits
// for the first one's answer instead of asking twice.
TEST_F(PortalTest, TheWindowAnswersWhileTheDesktopAsks) {
  portal->holdStartAnswer = true;
  portal->onStart = [this] {
    g_idle_add(
        [](gpointer test) -> gboolean {
          auto* self = static_cast<PortalTest*>(test);
          gtk_entry_set_text(GTK_ENTRY(self->Form().TimeEdit), "12:00");
          gtk_button_clicked(GTK_BUTTON(self->Form().AddButton));
          self->Start();
          self->portal->AnswerStart();
          return G_SOURCE_REMOVE;
        },
        this);
  };
  Start();
  EXPECT_EQ(2, Form().EntryCount());
  EXPECT_EQ(1, portal->starts);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(Running());
}

// The schedule runs from Start, not from the desktop's answer: a tick while it still asks presses
// nothing and says so, and the answer decides whether the schedule goes on or is put back as it
// was before Start.
struct AskingCase {
  const char* name;
  std::uint32_t response;
  bool runsAfter;
  std::vector<std::string> boxesAfter;
};

class PortalAskingTest : public PortalTest, public testing::WithParamInterface<AskingCase> {};

TEST_P(PortalAskingTest, TheTimerRunsFromStartWhileTheDesktopAsks) {
  portal->holdStartAnswer = true;
  portal->startResponse = GetParam().response;
  bool runningWhileAsked = false;
  std::int64_t dueWhileAsked = 0, answeredAt = 0;
  std::function<void()> whileAsked = [&] {
    Tick();
    answeredAt = g_get_monotonic_time();
    portal->AnswerStart();
  };
  portal->onStart = [&] {
    runningWhileAsked = Running();
    dueWhileAsked = Form().Timer->NextDue();
    g_idle_add(
        [](gpointer work) -> gboolean {
          (*static_cast<std::function<void()>*>(work))();
          return G_SOURCE_REMOVE;
        },
        &whileAsked);
  };
  const std::int64_t pressedAt = g_get_monotonic_time();
  Start();
  EXPECT_TRUE(runningWhileAsked) << "Start greys itself and enables Stop and the timer at once";
  const std::int64_t interval = static_cast<std::int64_t>(Form().Timer->Interval()) * 1000;
  EXPECT_GE(dueWhileAsked, pressedAt + interval);
  EXPECT_LT(dueWhileAsked, answeredAt + interval) << "the first tick is due one interval after Start, not after the answer";
  EXPECT_TRUE(portal->buttons.empty()) << "no press while the desktop asks";
  std::vector<std::string> expected{Box(messages::StillAsking)};
  expected.insert(expected.end(), GetParam().boxesAfter.begin(), GetParam().boxesAfter.end());
  EXPECT_EQ(expected, boxes);
  EXPECT_EQ(GetParam().runsAfter, Running());
  EXPECT_EQ(!GetParam().runsAfter, Stopped());
}

INSTANTIATE_TEST_SUITE_P(Answers, PortalAskingTest,
                         testing::Values(AskingCase{"Granted", 0, true, {}},
                                         AskingCase{"Cancelled", 1, false, {Box(messages::RemoteControlRefused)}}),
                         [](const testing::TestParamInfo<AskingCase>& p) { return p.param.name; });

// Closing the window while the desktop asks: Start ends without a box, the dialog is taken away,
// and the loop ends.
TEST_F(PortalTest, AQuitWhileTheDesktopAsksEndsTheLoopWithoutABox) {
  portal->holdStartAnswer = true;
  portal->onStart = [] { desktop::PostQuit(); };
  RunLoopAfter(&PortalTest::Start);
  EXPECT_TRUE(desktop::Terminated());
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(Stopped());
  EXPECT_TRUE(PumpUntil([this] { return portal->closedRequests.size() == 1; })) << "the dialog is taken away";
}

TEST_F(PortalTest, WithoutAPortalOnTheBusStartSaysSo) {
  portal.reset();
  Start();
  EXPECT_EQ(std::vector<std::string>{Box(messages::NoRemoteDesktopPortal)}, boxes);
  EXPECT_TRUE(Stopped());
}

}  // namespace
}  // namespace windowtest
