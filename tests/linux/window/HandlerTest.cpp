// Add, Del, Start and Stop, the keyboard and the focus, driven through the X server as a person
// would: pointer clicks and key presses.
#include "DesignedWindow.h"
#include "WindowTestSupport.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace windowtest {
namespace {

using HandlerTest = ShownFormTest;

void Select(desktop::MainWindow& form, int index) {
  GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
  gtk_tree_selection_select_path(gtk_tree_view_get_selection(GTK_TREE_VIEW(form.TimeListBox)), path);
  gtk_tree_path_free(path);
}

// The row's cell in the list's one column, in the coordinates of the list's rows.
GdkRectangle RowArea(GtkTreeView* view, int index) {
  GdkRectangle row{};
  GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
  gtk_tree_view_get_cell_area(view, path, gtk_tree_view_get_column(view, 0), &row);
  gtk_tree_path_free(path);
  return row;
}

// Waits until the list has laid out the row and drawn itself since: the column of rows just added
// has no width until the tree view's next size allocation, and a click there, beside every column,
// selects nothing (a loaded machine clicked a row 0 px wide); a draw comes after the allocation of
// its frame.
GdkRectangle LaidOutRow(GtkTreeView* view, int index) {
  bool drawn = false;
  const gulong handler = g_signal_connect_after(view, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer flag) {
                                                  *static_cast<bool*>(flag) = true;
                                                  return FALSE;
                                                }),
                                                &drawn);
  gtk_widget_queue_draw(GTK_WIDGET(view));
  const bool laidOut = PumpUntil(
      [&] {
        const GdkRectangle row = RowArea(view, index);
        return drawn && row.width > 0 && row.height > 0;
      },
      15000);
  g_signal_handler_disconnect(view, handler);
  const GdkRectangle row = RowArea(view, index);
  EXPECT_TRUE(laidOut) << "row " << index << " was not laid out and drawn in 15 s: " << row.width << "x" << row.height
                       << (drawn ? ", the list drawn" : ", the list not drawn");
  return row;
}

// A real click on a row of the list, as a person selects an entry.
void ClickOnRow(desktop::MainWindow& form, int index) {
  const GdkRectangle row = LaidOutRow(GTK_TREE_VIEW(form.TimeListBox), index);
  GdkWindow* bin = gtk_tree_view_get_bin_window(GTK_TREE_VIEW(form.TimeListBox));
  int ox = 0, oy = 0;
  gdk_window_get_origin(bin, &ox, &oy);
  Display* d = GDK_WINDOW_XDISPLAY(bin);
  XTestFakeMotionEvent(d, -1, ox + row.x + 5, oy + row.y + row.height / 2, CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
  if (PumpUntil([&] { return form.SelectedIndex() == index; }, 15000)) return;
  // Where the click went, as the X server has it now, for a click that selected another row.
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, winX = 0, winY = 0;
  unsigned mask = 0;
  XQueryPointer(d, GDK_WINDOW_XID(bin), &root, &child, &rootX, &rootY, &winX, &winY, &mask);
  int nowX = 0, nowY = 0;
  gdk_window_get_origin(bin, &nowX, &nowY);
  ADD_FAILURE() << "the click on row " << index << " at (" << ox + row.x + 5 << ", " << oy + row.y + row.height / 2
                << ") selected row " << form.SelectedIndex() << " in 15 s: row " << row.x << "," << row.y << " "
                << row.width << "x" << row.height << " in the list, whose rows began at (" << ox << ", " << oy
                << ") then and at (" << nowX << ", " << nowY << ") now; the pointer is at (" << rootX << ", " << rootY
                << "), (" << winX << ", " << winY << ") in the list's rows";
}

void AddEntries(desktop::MainWindow& form, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    gtk_entry_set_text(GTK_ENTRY(form.TimeEdit), text.c_str());
    ClickOn(form.AddButton);
  }
}

TEST_F(HandlerTest, AddAppendsTheTextUnchangedAndKeepsTheSelection) {
  desktop::MainWindow& f = Form();
  ClickOn(f.AddButton);  // right after start-up: the edit box's "HH:MM"
  AddEntries(f, {"", " 07:30 ", "\xE4\xB8\x8A\xE5\x8D\x88 07"});
  Select(f, 1);
  ClickOn(f.AddButton);  // the same text again
  EXPECT_EQ((std::vector<std::string>{"HH:MM", "", " 07:30 ", "\xE4\xB8\x8A\xE5\x8D\x88 07", "\xE4\xB8\x8A\xE5\x8D\x88 07"}),
            Entries(f));
  EXPECT_EQ(1, f.SelectedIndex());
  EXPECT_STREQ("\xE4\xB8\x8A\xE5\x8D\x88 07", gtk_entry_get_text(GTK_ENTRY(f.TimeEdit)));
}

TEST_F(HandlerTest, DelRemovesOnlyTheSelectedEntryAndLeavesNoneSelected) {
  desktop::MainWindow& f = Form();
  ClickOn(f.DelButton);  // an empty list
  AddEntries(f, {"a", "b", "c"});
  ClickOn(f.DelButton);  // nothing selected
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), Entries(f));
  Select(f, 1);
  ClickOn(f.DelButton);
  EXPECT_EQ((std::vector<std::string>{"a", "c"}), Entries(f));
  EXPECT_EQ(-1, f.SelectedIndex());
  ClickOn(f.DelButton);  // a second Del does nothing until the user selects again
  EXPECT_EQ((std::vector<std::string>{"a", "c"}), Entries(f));
}

// The entry selected by a click goes with the first Del, and nothing is selected in its place: the
// second Del removes nothing.
TEST_F(HandlerTest, AfterDelOfAClickedEntryASecondDelDoesNothing) {
  desktop::MainWindow& f = Form();
  AddEntries(f, {"a", "b", "c"});
  ClickOnRow(f, 0);
  ASSERT_EQ(0, f.SelectedIndex());
  ClickOn(f.DelButton);
  EXPECT_EQ((std::vector<std::string>{"b", "c"}), Entries(f));
  EXPECT_EQ(-1, f.SelectedIndex());
  ClickOn(f.DelButton);
  PumpFor(100);
  EXPECT_EQ((std::vector<std::string>{"b", "c"}), Entries(f));
  EXPECT_EQ(-1, f.SelectedIndex());
}

TEST_F(HandlerTest, StartAndStopSwitchTheButtonsAndTheTimer) {
  desktop::MainWindow& f = Form();
  ClickOn(f.StopButton);  // disabled: raises nothing
  EXPECT_FALSE(f.Timer->Enabled());
  ClickOn(f.StartButton);
  EXPECT_FALSE(gtk_widget_is_sensitive(f.StartButton));
  EXPECT_TRUE(gtk_widget_is_sensitive(f.StopButton));
  EXPECT_TRUE(f.Timer->Enabled());
  ClickOn(f.StartButton);  // disabled now
  EXPECT_TRUE(f.Timer->Enabled());
  ClickOn(f.StopButton);
  EXPECT_TRUE(gtk_widget_is_sensitive(f.StartButton));
  EXPECT_FALSE(gtk_widget_is_sensitive(f.StopButton));
  EXPECT_FALSE(f.Timer->Enabled());
}

// A button that disables itself while it has the focus leaves the focus to the window; the next
// Tab focuses the first enabled tab stop.
TEST_F(HandlerTest, TheFocusLeavesAButtonThatBecomesDisabled) {
  desktop::MainWindow& f = Form();
  ClickOn(f.StartButton);
  EXPECT_EQ(nullptr, Focus());
  PressKey(XK_Tab);
  EXPECT_EQ(f.StopButton, Focus());
  PressKey(XK_space);  // Space presses the focused Stop
  EXPECT_FALSE(f.Timer->Enabled());
  EXPECT_EQ(nullptr, Focus());
  PressKey(XK_Tab);
  EXPECT_EQ(f.StartButton, Focus());
}

struct TabCase {
  const char* name;
  bool stopEnabled;
  bool backwards;
};

void PrintTo(const TabCase& c, std::ostream* out) { *out << c.name; }

class TabOrderTest : public ShownFormTest, public testing::WithParamInterface<TabCase> {};

TEST_P(TabOrderTest, TabMovesThroughTheEnabledTabStopsAndWraps) {
  desktop::MainWindow& f = Form();
  gtk_widget_set_sensitive(f.StopButton, GetParam().stopEnabled);
  ASSERT_EQ(designtest::Design().tabStops.front(), gtk_widget_get_name(Focus()));
  // From the first tab stop on, through the wrap back to it.
  const std::vector<std::string> order = designtest::TabWalk(
      GetParam().stopEnabled ? std::vector<std::string>{} : std::vector<std::string>{"StopButton"}, GetParam().backwards);
  std::vector<std::string> visited;
  for (std::size_t i = 0; i < order.size(); ++i) {
    PressKey(XK_Tab, GetParam().backwards);
    visited.push_back(Focus() ? gtk_widget_get_name(Focus()) : "(none)");
  }
  EXPECT_EQ(order, visited);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, TabOrderTest,
    testing::Values(
        TabCase{"StopDisabled", false, false}, TabCase{"AllEnabled", true, false}, TabCase{"ShiftTab", false, true},
        TabCase{"ShiftTabAllEnabled", true, true}),
    [](const testing::TestParamInfo<TabCase>& p) { return p.param.name; });

struct KeyCase {
  const char* name;
  const char* focus;  // the control that has the focus
  unsigned keysym;
  int entriesAfter;   // Add pressed: 1
};

class KeyTest : public ShownFormTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, EnterAndSpacePressOnlyTheFocusedButton) {
  desktop::MainWindow& f = Form();
  const std::string focus = GetParam().focus;
  GtkWidget* target = focus == "AddButton" ? f.AddButton : focus == "TimeEdit" ? f.TimeEdit : f.TimeListBox;
  gtk_widget_grab_focus(target);
  PressKey(GetParam().keysym);
  PumpFor(300);  // a button pressed by a key comes up on the key's release
  EXPECT_EQ(GetParam().entriesAfter, f.EntryCount());
  EXPECT_TRUE(gtk_widget_is_sensitive(f.StartButton));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest,
                         testing::Values(KeyCase{"EnterOnAdd", "AddButton", XK_Return, 1},
                                         KeyCase{"SpaceOnAdd", "AddButton", XK_space, 1},
                                         KeyCase{"EnterInTheEditBox", "TimeEdit", XK_Return, 0},
                                         KeyCase{"EnterInTheList", "TimeListBox", XK_Return, 0},
                                         KeyCase{"EscapeInTheEditBox", "TimeEdit", XK_Escape, 0}),
                         [](const testing::TestParamInfo<KeyCase>& p) { return p.param.name; });

// The keyboard focus alone selects nothing, so Del after tabbing into the list removes nothing;
// the arrow keys and a click select.
TEST_F(HandlerTest, TabbingIntoTheListSelectsNothingWhileArrowsAndClicksSelect) {
  desktop::MainWindow& f = Form();
  AddEntries(f, {"a", "b", "c"});
  gtk_widget_grab_focus(f.StartButton);
  PressKey(XK_Tab);
  ASSERT_EQ(f.TimeListBox, Focus());
  EXPECT_EQ(-1, f.SelectedIndex());
  ClickOn(f.DelButton);
  EXPECT_EQ(3, f.EntryCount());
  gtk_widget_grab_focus(f.TimeListBox);
  PressKey(XK_Down);
  // The key's handling is waited for: a loaded machine handled it after the key's own settling.
  PumpUntil([&] { return f.SelectedIndex() != -1; }, 15000);
  EXPECT_NE(-1, f.SelectedIndex());
  // A click on the third row, with the focus elsewhere first.
  gtk_widget_grab_focus(f.StartButton);
  ClickOnRow(f, 2);
  EXPECT_EQ(f.TimeListBox, Focus());
  EXPECT_EQ(2, f.SelectedIndex());
}

int VisibleWindows() {
  int visible = 0;
  GList* windows = gtk_window_list_toplevels();
  for (GList* w = windows; w; w = w->next) visible += gtk_widget_get_visible(GTK_WIDGET(w->data)) ? 1 : 0;
  g_list_free(windows);
  return visible;
}

// As a list box does: a typed character selects the next entry after the caret that begins with
// it, ignoring case, and wraps around; a character that begins no entry changes nothing. No search
// field opens.
TEST_F(HandlerTest, ATypedCharacterSelectsTheNextEntryThatBeginsWithIt) {
  desktop::MainWindow& f = Form();
  AddEntries(f, {"07:30", "19:30", "19:45", "hh:mm"});
  gtk_widget_grab_focus(f.TimeListBox);
  struct Step {
    unsigned keysym;
    bool shift;
    int selected;
  };
  const Step steps[] = {{XK_1, false, 1}, {XK_1, false, 2}, {XK_1, false, 1}, {XK_9, false, 1},
                        {XK_H, true, 3},  {XK_0, false, 0}, {XK_h, false, 3}, {XK_h, false, 3}};
  std::vector<int> selected;
  for (const Step& step : steps) {
    PressKey(step.keysym, step.shift);
    selected.push_back(f.SelectedIndex());
  }
  std::vector<int> expected;
  for (const Step& step : steps) expected.push_back(step.selected);
  EXPECT_EQ(expected, selected);
  EXPECT_EQ(1, VisibleWindows()) << "a search field opened over the window";
  EXPECT_EQ(f.TimeListBox, Focus());
}

TEST_F(HandlerTest, CtrlSpaceInTheListLeavesTheSelection) {
  desktop::MainWindow& f = Form();
  AddEntries(f, {"a", "b"});
  ClickOnRow(f, 1);
  Display* d = GDK_WINDOW_XDISPLAY(gtk_widget_get_window(f.Window()));
  const KeyCode control = XKeysymToKeycode(d, XK_Control_L);
  XTestFakeKeyEvent(d, control, True, CurrentTime);
  PressKey(XK_space);
  XTestFakeKeyEvent(d, control, False, CurrentTime);
  XSync(d, False);
  PumpFor(100);
  EXPECT_EQ(1, f.SelectedIndex());
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), Entries(f));
}

// Only Tab and Shift+Tab move the focus between controls: the arrow keys keep it where it is, in
// the edit box, on a button and in the list at either end.
struct ArrowCase {
  const char* name;
  const char* control;
};

class ArrowKeyTest : public ShownFormTest, public testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowKeyTest, ArrowKeysKeepTheFocus) {
  desktop::MainWindow& f = Form();
  AddEntries(f, {"a", "b"});
  const std::string name = GetParam().control;
  if (name == "TimeEdit") {
    gtk_widget_grab_focus(f.StartButton);
    PressKey(XK_Tab, true);  // Shift+Tab from Start: the edit box
  } else {
    gtk_widget_grab_focus(name == "TimeListBox" ? f.TimeListBox : name == "AddButton" ? f.AddButton : f.StartButton);
  }
  GtkWidget* focused = Focus();
  ASSERT_EQ(name, focused ? gtk_widget_get_name(focused) : "(none)");
  std::vector<std::string> visited;
  for (unsigned key : {XK_Up, XK_Up, XK_Down, XK_Down, XK_Down, XK_Left, XK_Right, XK_Right}) {
    PressKey(key);
    visited.push_back(Focus() ? gtk_widget_get_name(Focus()) : "(none)");
  }
  EXPECT_EQ(std::vector<std::string>(visited.size(), name), visited);
}

INSTANTIATE_TEST_SUITE_P(Controls, ArrowKeyTest,
                         testing::Values(ArrowCase{"EditBox", "TimeEdit"}, ArrowCase{"List", "TimeListBox"},
                                         ArrowCase{"AddButton", "AddButton"}, ArrowCase{"StartButton", "StartButton"}),
                         [](const testing::TestParamInfo<ArrowCase>& p) { return p.param.name; });

TEST_F(HandlerTest, TheDeleteKeyInTheListRemovesNothing) {
  desktop::MainWindow& f = Form();
  AddEntries(f, {"a", "b"});
  gtk_widget_grab_focus(f.TimeListBox);
  Select(f, 0);
  PressKey(XK_Delete);
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), Entries(f));
}

int SelectionLength(GtkWidget* edit) {
  int start = 0, end = 0;
  gtk_editable_get_selection_bounds(GTK_EDITABLE(edit), &start, &end);
  return end - start;
}

TEST_F(HandlerTest, TheEditBoxSelectsAllWhenTheKeyboardFocusesIt) {
  desktop::MainWindow& f = Form();
  gtk_widget_grab_focus(f.DelButton);
  PressKey(XK_Tab);
  ASSERT_EQ(f.TimeEdit, Focus());
  EXPECT_EQ(5, SelectionLength(f.TimeEdit));
  PressKey(XK_1);  // typing replaces "HH:MM"
  EXPECT_STREQ("1", gtk_entry_get_text(GTK_ENTRY(f.TimeEdit)));
}

TEST_F(HandlerTest, AMouseClickInTheEditBoxPlacesTheCaret) {
  desktop::MainWindow& f = Form();
  ClickOn(f.TimeEdit);
  ASSERT_EQ(f.TimeEdit, Focus());
  EXPECT_EQ(0, SelectionLength(f.TimeEdit));
}

}  // namespace
}  // namespace windowtest
