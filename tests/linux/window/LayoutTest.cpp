// The main window as it opens at 96 dpi: its controls where the description puts them, their
// captions and states, the frame's size and class.
#include "DesignedWindow.h"
#include "WindowTestSupport.h"

#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include <cstdlib>

#include "linux/Application.h"
#include "linux/Program.h"

namespace windowtest {
namespace {

using LayoutTest = ShownFormTest;

GdkRectangle RowArea(const desktop::MainWindow& form, int index) {
  GdkRectangle row{};
  GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
  gtk_tree_view_get_background_area(GTK_TREE_VIEW(form.TimeListBox), path, nullptr, &row);
  gtk_tree_path_free(path);
  return row;
}

int RowHeight(const desktop::MainWindow& form) { return RowArea(form, 1).y - RowArea(form, 0).y; }

// The rows that lie whole within the list's visible part, scrolled to the top.
int WholeRowsVisible(const desktop::MainWindow& form) {
  GdkRectangle visible{};
  gtk_tree_view_get_visible_rect(GTK_TREE_VIEW(form.TimeListBox), &visible);
  int whole = 0;
  for (int i = 0; i < form.EntryCount(); ++i) {
    const GdkRectangle row = RowArea(form, i);  // bin window coordinates: 0 is the visible top
    if (row.y >= 0 && row.y + row.height <= visible.height) ++whole;
  }
  return whole;
}

TEST_F(LayoutTest, At96DpiTheControlsStandWhereTheDescriptionPutsThem) {
  desktop::MainWindow& f = Form();
  const designtest::DesignedWindow& design = designtest::Design();
  // The widget placed for each control: a list box stands in its scroller.
  const std::pair<const char*, GtkWidget*> placed[] = {
      {"Panel1", f.Panel1},       {"StartButton", f.StartButton},        {"StopButton", f.StopButton},
      {"TimeListBox", f.TimeListScroller}, {"AddButton", f.AddButton}, {"DelButton", f.DelButton},
      {"TimeEdit", f.TimeEdit}};
  for (const designtest::DesignedControl& c : design.controls) {
    GtkWidget* widget = nullptr;
    for (const auto& p : placed)
      if (c.name == p.first) widget = p.second;
    ASSERT_NE(nullptr, widget) << c.name;
    // Panel1 sits at the client's origin, so a place in it is a place in the client area.
    EXPECT_EQ((Rect{c.left, c.top, c.width, c.height}), ClientRect(f, widget)) << c.name;
  }
  const Rect label = ClientRect(f, f.Label1);
  EXPECT_EQ(design.labelLeft, label.left);
  EXPECT_EQ(design.labelTop, label.top);
  // The client area, as X sees the window (the frame is the window manager's).
  GdkWindow* window = gtk_widget_get_window(f.Window());
  EXPECT_EQ(design.clientWidth, gdk_window_get_width(window));
  EXPECT_EQ(design.clientHeight, gdk_window_get_height(window));
  EXPECT_EQ(13, f.Layout().textHeight) << "the design font measured otherwise: the layout was scaled";
}

// The rows take the height that the font gives, as a list box's rows do: 13 pixels, so that seven
// whole rows are visible in the designed 97-pixel list, the eighth cut off.
TEST_F(LayoutTest, TheListShowsSevenWholeRowsOfTheFontsHeight) {
  desktop::MainWindow& f = Form();
  LoggedWarnings warnings;
  for (int i = 1; i <= 9; ++i) {
    ClickOn(f.AddButton);
    ASSERT_TRUE(PumpUntil([&] { return f.EntryCount() == i; }, 15000)) << "click " << i << " added no entry";
  }
  PumpFor(100);
  EXPECT_EQ(13, RowHeight(f));
  EXPECT_EQ(7, WholeRowsVisible(f));
  EXPECT_EQ(std::vector<std::string>{}, warnings.Messages());
}

TEST_F(LayoutTest, OpensStoppedWithItsCaptionsAndAnEmptyList) {
  desktop::MainWindow& f = Form();
  EXPECT_STREQ("Morvane", gtk_window_get_title(GTK_WINDOW(f.Window())));
  EXPECT_STREQ("Uhrzeiten:", gtk_label_get_text(GTK_LABEL(f.Label1)));
  EXPECT_STREQ("Start", gtk_button_get_label(GTK_BUTTON(f.StartButton)));
  EXPECT_STREQ("Stop", gtk_button_get_label(GTK_BUTTON(f.StopButton)));
  EXPECT_STREQ("Add", gtk_button_get_label(GTK_BUTTON(f.AddButton)));
  EXPECT_STREQ("Del", gtk_button_get_label(GTK_BUTTON(f.DelButton)));
  EXPECT_STREQ("HH:MM", gtk_entry_get_text(GTK_ENTRY(f.TimeEdit)));
  EXPECT_TRUE(gtk_widget_is_sensitive(f.StartButton));
  EXPECT_FALSE(gtk_widget_is_sensitive(f.StopButton));
  EXPECT_FALSE(f.Timer->Enabled());
  EXPECT_EQ(60000, f.Timer->Interval());
  EXPECT_EQ(0, f.EntryCount());
  EXPECT_EQ(f.StartButton, Focus()) << "the first enabled tab stop has the focus";
}

TEST_F(LayoutTest, TheFrameIsFixedInSizeWithoutMaximiseAndOfClassMorvane) {
  GtkWidget* w = Form().Window();
  EXPECT_FALSE(gtk_window_get_resizable(GTK_WINDOW(w)));
  GdkWindow* frame = gtk_widget_get_window(w);
  Display* x = GDK_WINDOW_XDISPLAY(frame);
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(x, GDK_WINDOW_XID(frame), &hints, &supplied));
  EXPECT_TRUE((hints.flags & PMinSize) && (hints.flags & PMaxSize));
  EXPECT_EQ(hints.min_width, hints.max_width);
  EXPECT_EQ(hints.min_height, hints.max_height);
  // The Motif hints: functions move, minimise and close; no maximise, no resize.
  const Atom motif = XInternAtom(x, "_MOTIF_WM_HINTS", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(Success, XGetWindowProperty(x, GDK_WINDOW_XID(frame), motif, 0, 5, False, AnyPropertyType, &type, &format,
                                        &count, &after, &data));
  ASSERT_GE(count, 2u);
  const unsigned long functions = reinterpret_cast<unsigned long*>(data)[1];
  XFree(data);
  EXPECT_EQ(0x04ul | 0x08ul | 0x20ul, functions);  // MWM_FUNC_MOVE | MWM_FUNC_MINIMIZE | MWM_FUNC_CLOSE
  XClassHint cls{};
  ASSERT_TRUE(XGetClassHint(x, GDK_WINDOW_XID(frame), &cls));
  EXPECT_STREQ("morvane", cls.res_name);
  EXPECT_STREQ("morvane", cls.res_class);
  XFree(cls.res_name);
  XFree(cls.res_class);
}

// With the screen's resolution doubled the font doubles, and the layout follows the height that the
// font then measures.
TEST(ScaledLayoutTest, TheLayoutFollowsTheMeasuredHeightOfTheFont) {
  g_object_set(gtk_settings_get_default(), "gtk-xft-dpi", 192 * 1024, nullptr);
  desktop::MainWindow form(desktop::MainFormDescriptionText());
  gtk_widget_show(form.Window());
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(form.Window()); }));
  PumpFor(50);
  const int measured = form.Layout().textHeight;
  EXPECT_GE(measured, 24);
  EXPECT_LE(measured, 28);
  auto scaled = [measured](int v) { return (v * measured + 6) / 13; };
  EXPECT_EQ((Rect{scaled(14), scaled(136), scaled(75), scaled(21)}), ClientRect(form, form.StartButton));
  EXPECT_EQ((Rect{scaled(120), scaled(72), scaled(73), scaled(21)}), ClientRect(form, form.TimeEdit));
  GdkWindow* window = gtk_widget_get_window(form.Window());
  EXPECT_EQ(scaled(211), gdk_window_get_width(window));
  EXPECT_EQ(scaled(171), gdk_window_get_height(window));
  for (int i = 0; i < 2; ++i) gtk_button_clicked(GTK_BUTTON(form.AddButton));
  PumpFor(100);
  EXPECT_EQ(measured, RowHeight(form)) << "the rows follow the font's height";
}

// Under a locale that writes numbers with a decimal comma the window's style still reads, and the
// controls get the form's font at the size that the layout was measured with.
TEST(DecimalCommaLayoutTest, TheStyleReadsAndTheFontHoldsUnderAGermanLocale) {
  NumericLocale german("de_DE.UTF-8");
  ASSERT_TRUE(german.Set()) << "no de_DE locale in " << getenv("LOCPATH");
  LoggedWarnings warnings;
  desktop::MainWindow form(desktop::MainFormDescriptionText());
  EXPECT_EQ(std::vector<std::string>{}, warnings.Messages());
  PangoLayout* zero = gtk_widget_create_pango_layout(form.Label1, "0");
  PangoRectangle logical{};
  pango_layout_get_pixel_extents(zero, nullptr, &logical);
  g_object_unref(zero);
  EXPECT_EQ(form.Layout().textHeight, logical.height) << "the label's font is not the form's";
}

}  // namespace
}  // namespace windowtest
