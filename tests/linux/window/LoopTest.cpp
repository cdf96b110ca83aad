// The loop and the dispatch pass: what a hold dispatches, and closing the window or the session's
// end during a hold, which end the loop only once the handler, and the scan with it, has returned.
#include "WindowTestSupport.h"

#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <signal.h>
#include <unistd.h>

#include "input/Delay.h"
#include "input/InputCalls.h"
#include "linux/Application.h"
#include "linux/GlibTimer.h"
#include "linux/SessionEnd.h"

namespace windowtest {
namespace {

using LoopTest = ShownFormTest;

TEST_F(LoopTest, ACloseRequestOutsideAHandlerEndsTheLoop) {
  gtk_window_close(GTK_WINDOW(Form().Window()));
  desktop::RunMessageLoop();
  EXPECT_TRUE(desktop::Terminated());
}

// The click is sent from inside the handler: only the hold's dispatch passes can deliver it.
TEST_F(LoopTest, AClickDuringAHoldRunsItsHandlerInsideTheHold) {
  desktop::MainWindow& f = Form();
  GdkWindow* top = gtk_widget_get_window(f.Window());
  int ox = 0, oy = 0, x = 0, y = 0;
  gdk_window_get_origin(top, &ox, &oy);
  gtk_widget_translate_coordinates(f.AddButton, f.Window(), 10, 10, &x, &y);
  Display* d = GDK_WINDOW_XDISPLAY(top);
  XTestFakeMotionEvent(d, -1, ox + x, oy + y, CurrentTime);
  XSync(d, False);
  PumpFor(50);
  int before = -1, during = -1;
  desktop::GlibTimer* self = nullptr;
  desktop::GlibTimer scan([&] {
    self->SetEnabled(false);
    before = f.EntryCount();
    XTestFakeButtonEvent(d, 1, True, CurrentTime);
    XTestFakeButtonEvent(d, 1, False, CurrentTime);
    XSync(d, False);
    input::Delay(200);
    during = f.EntryCount();
  });
  self = &scan;
  scan.SetInterval(1);
  scan.SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return during != -1; }));
  EXPECT_EQ(0, before);
  EXPECT_EQ(1, during);
}

// A hold sleeps between events instead of polling the clock, and still handles each event as it
// comes: the passes it runs are few, one for each wake-up.
TEST_F(LoopTest, AHoldSleepsUntilTheNextEventAndHandlesIt) {
  std::function<void(std::int32_t)>& pass = input::Calls().delay.dispatchPass;
  const std::function<void(std::int32_t)> realPass = pass;
  int passes = 0;
  pass = [&](std::int32_t msLeft) {
    ++passes;
    realPass(msLeft);
  };
  gint64 handledAt = 0;
  g_timeout_add(40, [](gpointer at) -> gboolean {
    *static_cast<gint64*>(at) = g_get_monotonic_time();
    return G_SOURCE_REMOVE;
  }, &handledAt);
  const gint64 start = g_get_monotonic_time();
  input::Delay(100);
  const gint64 end = g_get_monotonic_time();
  pass = realPass;
  EXPECT_NE(0, handledAt) << "the event that came during the hold was not handled in it";
  EXPECT_LT(handledAt, end);
  EXPECT_GE(end - start, 99000) << "the hold ended early";
  // The window's own sources (its frame clock, the display's events) wake a sleeping hold a dozen
  // times in 100 ms, and up to some twenty on a busy machine; a hold that polls every millisecond
  // runs about seventy passes.
  EXPECT_LE(passes, 40) << "the hold polled instead of waiting for events";
}

// A hold waits for events only until its own end: with nothing else to wake it, it returns before
// a source due long after its end runs (a wait left to the next source's due time would sleep
// until then, and dispatch that source inside the hold).
TEST(HoldEndTest, AHoldWithNothingToHandleReturnsAtItsEndNotAtTheNextSourcesTime) {
  bool laterSourceRan = false;
  const guint later = g_timeout_add(5000, [](gpointer ran) -> gboolean {
    *static_cast<bool*>(ran) = true;
    return G_SOURCE_REMOVE;
  }, &laterSourceRan);
  input::Delay(100);
  EXPECT_FALSE(laterSourceRan) << "the 100 ms hold lasted until a source due 5 s later ran";
  if (!laterSourceRan) g_source_remove(later);
}

struct QuitCase {
  const char* name;
  void (*request)(GtkWidget* window);
  int exitCode;
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class QuitDuringAHold : public ShownFormTest, public testing::WithParamInterface<QuitCase> {};

// The request is taken in the first of two holds of one scan: the flag is set there, the second
// hold still dispatches, and the loop ends only after the scan, with the request's exit code.
TEST_P(QuitDuringAHold, IsTakenThereTheNextHoldStillDispatchesAndTheLoopEndsAfterTheScan) {
  desktop::WatchSessionEndSignals();
  std::vector<std::string> log;
  GtkWidget* window = Form().Window();
  desktop::GlibTimer* self = nullptr;
  desktop::GlibTimer scan([&] {
    self->SetEnabled(false);  // one scan only
    struct Request {
      void (*send)(GtkWidget*);
      GtkWidget* window;
    } request{GetParam().request, window};
    g_timeout_add(50, [](gpointer r) -> gboolean {
      static_cast<Request*>(r)->send(static_cast<Request*>(r)->window);
      return G_SOURCE_REMOVE;
    }, &request);
    input::Delay(300);
    log.push_back(std::string("first hold ended, terminate flag ") + (desktop::Terminated() ? "set" : "clear"));
    bool dispatched = false;
    g_timeout_add(30, [](gpointer d) -> gboolean {
      *static_cast<bool*>(d) = true;
      return G_SOURCE_REMOVE;
    }, &dispatched);
    input::Delay(150);
    log.push_back(dispatched ? "second hold dispatched" : "second hold dispatched nothing");
  });
  self = &scan;
  scan.SetInterval(50);
  scan.SetEnabled(true);
  desktop::RunMessageLoop();
  log.push_back("loop ended");
  EXPECT_EQ((std::vector<std::string>{"first hold ended, terminate flag set", "second hold dispatched", "loop ended"}),
            log);
  EXPECT_EQ(GetParam().exitCode, desktop::ExitCode());
  EXPECT_TRUE(gtk_widget_get_visible(window)) << "the window stays on screen until the loop has ended";
}

INSTANTIATE_TEST_SUITE_P(
    Requests, QuitDuringAHold,
    testing::Values(QuitCase{"Close", [](GtkWidget* w) { gtk_window_close(GTK_WINDOW(w)); }, 0},
                    QuitCase{"Term", [](GtkWidget*) { kill(getpid(), SIGTERM); }, 0},
                    QuitCase{"Hup", [](GtkWidget*) { kill(getpid(), SIGHUP); }, 0},
                    QuitCase{"Int", [](GtkWidget*) { kill(getpid(), SIGINT); }, 130}),
    [](const testing::TestParamInfo<QuitCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace windowtest
