// The loop and the dispatch pass: what a hold dispatches, and closing the window during a hold,
// which ends the loop only once the handler, and the scan with it, has returned.
#include "WindowTestSupport.h"

#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

#include "input/Delay.h"
#include "linux/Application.h"
#include "linux/GlibTimer.h"

namespace windowtest {
namespace {

using LoopTest = ShownFormTest;

TEST_F(LoopTest, ClosingTheWindowDuringAHoldEndsTheLoopOnlyAfterTheHandler) {
  std::vector<std::string> log;
  GtkWidget* window = Form().Window();
  desktop::GlibTimer* self = nullptr;
  desktop::GlibTimer scan([&] {
    self->SetEnabled(false);  // one scan only
    log.push_back("scan begins");
    g_timeout_add(50, [](gpointer w) -> gboolean {
      gtk_window_close(GTK_WINDOW(w));  // the close request a window manager sends
      return G_SOURCE_REMOVE;
    }, window);
    input::Delay(300);
    log.push_back(std::string("first hold ended, terminate flag ") + (desktop::Terminated() ? "set" : "clear"));
    input::Delay(100);
    log.push_back("scan ends");
  });
  self = &scan;
  scan.SetInterval(50);
  scan.SetEnabled(true);
  desktop::RunMessageLoop();
  log.push_back("loop ended");
  EXPECT_EQ((std::vector<std::string>{"scan begins", "first hold ended, terminate flag set", "scan ends", "loop ended"}),
            log);
  EXPECT_TRUE(gtk_widget_get_visible(window)) << "the window stays on screen until the loop has ended";
}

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

}  // namespace
}  // namespace windowtest
