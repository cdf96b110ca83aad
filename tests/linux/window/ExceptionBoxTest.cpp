// The exception display: a modal box with the message under the display's full-stop rule, in
// UTF-8, captioned with the application title; while it is open the main window takes no input
// and the timer goes on ticking. And Start on a display that cannot synthesise input.
#include "WindowTestSupport.h"

#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

#include "DisplayTextCases.h"
#include "OwnDisplay.h"
#include "description/Exceptions.h"
#include "linux/Application.h"
#include "linux/InputMessages.h"
#include "linux/Program.h"
#include "linux/XTestInput.h"

namespace windowtest {
namespace {

GtkWidget* OpenBox() {
  GtkWidget* box = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next)
    if (GTK_IS_MESSAGE_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data))) box = GTK_WIDGET(w->data);
  g_list_free(windows);
  return box;
}

std::string BoxText(GtkWidget* box) {
  gchar* text = nullptr;
  g_object_get(box, "text", &text, nullptr);
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

struct Inspection {
  std::function<void(GtkWidget*)> whileOpen;
  bool done = false;
};

// Inside the box's own loop: once the box is shown (and the window manager has placed it), runs
// `whileOpen`, then answers the box as its OK button does.
gboolean InspectAndDismiss(gpointer data) {
  auto* i = static_cast<Inspection*>(data);
  GtkWidget* box = OpenBox();
  if (!box) return i->done ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
  if (!gtk_widget_get_mapped(box)) return G_SOURCE_CONTINUE;
  if (!i->done) {
    PumpFor(100);
    if (i->whileOpen) i->whileOpen(box);
    i->done = true;
  }
  gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  return G_SOURCE_CONTINUE;
}

void ShowAndInspect(const std::string& message, const std::function<void(GtkWidget*)>& whileOpen) {
  Inspection inspection{whileOpen};
  g_timeout_add(50, &InspectAndDismiss, &inspection);
  desktop::Guarded([&] { throw Exception(message); });
  EXPECT_TRUE(inspection.done) << "the box did not open, or was dismissed otherwise";
  PumpFor(100);  // the dismissing source ends itself
}

class ExceptionTextTest : public ShownFormTest, public testing::WithParamInterface<displaytest::DisplayCase> {};

TEST_P(ExceptionTextTest, TheBoxShowsTheMessageWithTheFullStopRule) {
  std::string text, title;
  bool modal = false, overMain = false;
  ShowAndInspect(GetParam().message, [&](GtkWidget* box) {
    text = BoxText(box);
    title = gtk_window_get_title(GTK_WINDOW(box));
    modal = gtk_window_get_modal(GTK_WINDOW(box));
    overMain = gtk_window_get_transient_for(GTK_WINDOW(box)) == GTK_WINDOW(Form().Window());
  });
  EXPECT_EQ(GetParam().shownUtf8, text);
  EXPECT_EQ(desktop::ApplicationTitle(), title);
  EXPECT_EQ("morvane_linux_window_tests", title) << "the title is the program's file name";
  EXPECT_TRUE(modal);
  EXPECT_TRUE(overMain);
  EXPECT_EQ(nullptr, OpenBox());
}

INSTANTIATE_TEST_SUITE_P(Messages, ExceptionTextTest, testing::ValuesIn(displaytest::DisplayCases()),
                         [](const testing::TestParamInfo<displaytest::DisplayCase>& p) { return p.param.name; });

using ExceptionBoxTest = ShownFormTest;

void CollectImages(GtkWidget* widget, gpointer images) {
  if (GTK_IS_IMAGE(widget)) static_cast<std::vector<GtkWidget*>*>(images)->push_back(widget);
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), &CollectImages, images);
}

// As the Windows box shows the stop icon: the theme's error icon, drawn before the message.
TEST_F(ExceptionBoxTest, TheBoxShowsTheErrorIconBeforeTheMessage) {
  std::vector<std::string> shownIcons;
  bool iconLeftOfText = false;
  ShowAndInspect(messages::NotEnoughTimers, [&](GtkWidget* box) {
    std::vector<GtkWidget*> images;
    CollectImages(box, &images);
    GtkWidget* text = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(box));
    for (GtkWidget* image : images) {
      if (!gtk_widget_is_drawable(image) || gtk_widget_get_allocated_width(image) < 16) continue;
      const gchar* name = nullptr;
      if (gtk_image_get_storage_type(GTK_IMAGE(image)) == GTK_IMAGE_ICON_NAME)
        gtk_image_get_icon_name(GTK_IMAGE(image), &name, nullptr);
      shownIcons.push_back(name ? name : "(not a named icon)");
      int x = 0, y = 0;
      gtk_widget_translate_coordinates(image, text, 0, 0, &x, &y);
      iconLeftOfText = x + gtk_widget_get_allocated_width(image) <= 0;
    }
  });
  EXPECT_EQ(std::vector<std::string>{"dialog-error"}, shownIcons);
  EXPECT_TRUE(iconLeftOfText);
  EXPECT_TRUE(gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), "dialog-error")) << "the theme has no error icon";
}

TEST_F(ExceptionBoxTest, WhileTheBoxIsOpenTheMainWindowTakesNoInputAndTheTimerGoesOn) {
  desktop::MainWindow& f = Form();
  int ticks = 0;
  desktop::GlibTimer timer([&] { ++ticks; });
  timer.SetInterval(50);
  timer.SetEnabled(true);
  int entriesWhileOpen = -1, ticksWhileOpen = 0;
  ShowAndInspect(messages::NotEnoughTimers, [&](GtkWidget* box) {
    // The box opens over the main window: moved aside, it leaves the Add button free to click.
    gtk_window_move(GTK_WINDOW(box), 700, 500);
    PumpFor(200);
    const int ticksAtOpen = ticks;
    ClickOn(f.AddButton);
    // Inside the box's loop, as its own loop would run.
    PumpUntil([&] { return ticks - ticksAtOpen >= 3; }, 15000);
    entriesWhileOpen = f.EntryCount();
    ticksWhileOpen = ticks - ticksAtOpen;
  });
  EXPECT_EQ(0, entriesWhileOpen);
  EXPECT_GE(ticksWhileOpen, 3);
  EXPECT_TRUE(timer.Enabled());
  ClickOn(f.AddButton);  // the box is gone: the main window takes input again
  EXPECT_EQ(1, f.EntryCount());
}

// Centre of a window on the screen, frame excluded.
std::pair<int, int> CentreOf(GtkWidget* window) {
  int x = 0, y = 0;
  gdk_window_get_origin(gtk_widget_get_window(window), &x, &y);
  return {x + gtk_widget_get_allocated_width(window) / 2, y + gtk_widget_get_allocated_height(window) / 2};
}

// Every box opens over the window it belongs to, also after an earlier box was moved away.
TEST_F(ExceptionBoxTest, EveryBoxOpensOverTheMainWindow) {
  const auto main = CentreOf(Form().Window());
  std::pair<int, int> first{}, second{};
  ShowAndInspect(messages::NotEnoughTimers, [&](GtkWidget* box) {
    first = CentreOf(box);
    gtk_window_move(GTK_WINDOW(box), 700, 500);
    PumpUntil([&] { return CentreOf(box) != first; }, 15000);
  });
  ShowAndInspect("Zweite Meldung", [&](GtkWidget* box) { second = CentreOf(box); });
  EXPECT_NEAR(main.first, first.first, 40);
  EXPECT_NEAR(main.second, first.second, 40);
  EXPECT_NEAR(main.first, second.first, 40);
  EXPECT_NEAR(main.second, second.second, 40);
}

TEST_F(ExceptionBoxTest, AfterTheBoxTheFocusIsBackWhereItWas) {
  desktop::MainWindow& f = Form();
  gtk_widget_grab_focus(f.DelButton);
  GtkWidget* focusWhileOpen = nullptr;
  ShowAndInspect(messages::NotEnoughTimers, [&](GtkWidget* box) { focusWhileOpen = gtk_window_get_focus(GTK_WINDOW(box)); });
  EXPECT_NE(nullptr, focusWhileOpen) << "the box has the keyboard while it is open";
  PumpUntil([&] { return gtk_window_is_active(GTK_WINDOW(f.Window())); }, 15000);
  EXPECT_EQ(f.DelButton, Focus());
  EXPECT_TRUE(gtk_window_is_active(GTK_WINDOW(f.Window())));
}

TEST_F(ExceptionBoxTest, AnExceptionInATickIsShownAndTheNextTickRunsAgain) {
  int ticks = 0;
  desktop::GlibTimer timer([&] {
    if (++ticks == 1) throw Exception(messages::NotEnoughTimers);
  });
  Inspection inspection;
  g_timeout_add(50, &InspectAndDismiss, &inspection);
  timer.SetInterval(100);
  timer.SetEnabled(true);
  ASSERT_TRUE(PumpUntil([&] { return inspection.done && !OpenBox() && ticks >= 3; }));
  EXPECT_TRUE(timer.Enabled());
}

// A display whose server offers no XTEST: Start says so and changes nothing.
TEST_F(ExceptionBoxTest, StartWhereNoInputCanBeSynthesisedRaisesTheGermanTextAndChangesNothing) {
  OwnDisplay server;
  ASSERT_TRUE(server.Start({"-extension", "XTEST"}));
  GdkDisplay* bare = gdk_display_open(server.Name().c_str());
  ASSERT_NE(nullptr, bare);

  desktop::MainWindow form(desktop::MainFormDescriptionText());
  EXPECT_NO_THROW(desktop::CheckInputAvailable(form.Window()));
  gtk_window_set_screen(GTK_WINDOW(form.Window()), gdk_display_get_default_screen(bare));
  try {
    form.StartButtonClick();
    ADD_FAILURE() << "Start raised nothing";
  } catch (const Exception& e) {
    EXPECT_EQ(desktop::messages::NoXTest, e.Message());
  }
  EXPECT_TRUE(gtk_widget_is_sensitive(form.StartButton));
  EXPECT_FALSE(gtk_widget_is_sensitive(form.StopButton));
  EXPECT_FALSE(form.Timer->Enabled());
  gtk_window_set_screen(GTK_WINDOW(form.Window()), gdk_screen_get_default());
  gdk_display_close(bare);
}

}  // namespace
}  // namespace windowtest
