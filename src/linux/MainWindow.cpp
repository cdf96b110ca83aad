#include "linux/MainWindow.h"

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <vector>

#include "description/Exceptions.h"
#include "description/FormDescription.h"
#include "description/MainFormClass.h"
#include "description/ScaledModel.h"
#include "description/TabOrder.h"
#include "input/ClickPulse.h"
#include "linux/Application.h"
#include "linux/InputPath.h"
#include "linux/ListBoxKeys.h"
#include "linux/WindowLook.h"
#include "schedule/MinuteScan.h"
#include "schedule/RegionalSettings.h"
#include "text/Cp1252.h"

namespace desktop {

MainWindow* mainWindow = nullptr;

namespace {

using Handler = void (MainWindow::*)();

struct NamedHandler {
  const char* name;
  Handler handler;
};

#define MORVANE_METHOD(name) {#name, &MainWindow::name},
const NamedHandler handlers[] = {MORVANE_MAINFORM_METHODS(MORVANE_METHOD)};
#undef MORVANE_METHOD

// The model has checked that the description names only these.
Handler FindHandler(const std::string& name) {
  for (const NamedHandler& h : handlers)
    if (name == h.name) return h.handler;
  return nullptr;
}

// A published field: a control's widget or the timer.
struct Field {
  const char* name;
  GtkWidget* MainWindow::*widget;
  std::unique_ptr<GlibTimer> MainWindow::*timer;
};
constexpr Field FieldOf(const char* name, GtkWidget* MainWindow::*widget) { return {name, widget, nullptr}; }
constexpr Field FieldOf(const char* name, std::unique_ptr<GlibTimer> MainWindow::*timer) { return {name, nullptr, timer}; }

#define MORVANE_FIELD(name, className) FieldOf(#name, &MainWindow::name),
const Field fields[] = {MORVANE_MAINFORM_FIELDS(MORVANE_FIELD)};
#undef MORVANE_FIELD

struct ClickBinding {
  MainWindow* form;
  Handler handler;
};

// The scan reaches the list through mainWindow, read afresh for the count and for every entry;
// the prefix counts what the program's regional binding says.
schedule::ScanSeams MainWindowScan() {
  return {
      [] { return mainWindow->EntryCount(); },
      [](int index) { return mainWindow->Entry(index); },
      [] { return schedule::CurrentClockText(); },
      [] { input::ClickPulse(); },
      schedule::Calls().prefixUnit,
  };
}

// GTK's list selects the first row when it takes the focus without a cursor row; a Windows list box
// only shows the caret there. So the list always has a cursor row once it holds entries, placed
// without changing the selection.
void KeepCursorWithoutSelecting(GtkWidget* view) {
  GtkTreeView* tree = GTK_TREE_VIEW(view);
  GtkTreePath* cursor = nullptr;
  gtk_tree_view_get_cursor(tree, &cursor, nullptr);
  if (cursor) {
    gtk_tree_path_free(cursor);
    return;
  }
  if (gtk_tree_model_iter_n_children(gtk_tree_view_get_model(tree), nullptr) == 0) return;
  GtkTreeSelection* selection = gtk_tree_view_get_selection(tree);
  GtkTreeModel* model = nullptr;
  GtkTreeIter selected;
  const bool hadSelection = gtk_tree_selection_get_selected(selection, &model, &selected);
  GtkTreePath* first = gtk_tree_path_new_first();
  gtk_tree_view_set_cursor(tree, first, nullptr, FALSE);
  gtk_tree_path_free(first);
  if (hadSelection)
    gtk_tree_selection_select_iter(selection, &selected);
  else
    gtk_tree_selection_unselect_all(selection);
}

GtkListStore* ListModel(GtkWidget* treeView) {
  return GTK_LIST_STORE(gtk_tree_view_get_model(GTK_TREE_VIEW(treeView)));
}

// The list's tree view, inside a scroller of its own.
GtkWidget* NewListBox() {
  GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
  GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
  g_object_unref(store);
  gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view), FALSE);
  GtkCellRenderer* text = gtk_cell_renderer_text_new();
  g_object_set(text, "ypad", 0, "xpad", 1, nullptr);
  gtk_tree_view_insert_column_with_attributes(GTK_TREE_VIEW(view), -1, nullptr, text, "text", 0, nullptr);
  gtk_tree_selection_set_mode(gtk_tree_view_get_selection(GTK_TREE_VIEW(view)), GTK_SELECTION_SINGLE);
  GiveListBoxKeys(view);
  // Long entries are cut off at the right edge; a vertical bar when the entries don't fit.
  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_EXTERNAL, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scroller), FALSE);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
  gtk_container_add(GTK_CONTAINER(scroller), view);
  return view;
}

bool IsArrowKey(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Up: case GDK_KEY_Down: case GDK_KEY_Left: case GDK_KEY_Right:
    case GDK_KEY_KP_Up: case GDK_KEY_KP_Down: case GDK_KEY_KP_Left: case GDK_KEY_KP_Right:
      return true;
    default:
      return false;
  }
}

gboolean OnKeyPress(GtkWidget* window, GdkEventKey* event, gpointer data) {
  // Only Tab and Shift+Tab move the focus between controls: the arrow keys go to the focused control
  // alone (the list moves its selection, the edit box its caret) and never on to the window, whose
  // own handling would move the focus.
  if (IsArrowKey(event->keyval)) {
    gtk_window_propagate_key_event(GTK_WINDOW(window), event);
    return TRUE;
  }
  const bool tab = event->keyval == GDK_KEY_Tab || event->keyval == GDK_KEY_KP_Tab || event->keyval == GDK_KEY_ISO_Left_Tab;
  if (!tab || (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK))) return FALSE;
  const bool forward = event->keyval != GDK_KEY_ISO_Left_Tab && !(event->state & GDK_SHIFT_MASK);
  Guarded([&] { static_cast<MainWindow*>(data)->SelectNext(forward); });
  return TRUE;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  // The main window stays on screen until the loop has ended: after the handler in progress.
  if (mainWindow == static_cast<MainWindow*>(data)) PostQuit();
  return TRUE;
}

void OnClicked(GtkButton*, gpointer data) {
  const auto* binding = static_cast<const ClickBinding*>(data);
  Guarded([binding] { (binding->form->*binding->handler)(); });
}

// Where a control's children go: the form's and the panels' own fixed containers; a child of
// another windowed control lies over it, in the container that holds that control.
struct Container {
  GtkWidget* fixed;
  int left, top;  // the place of the parent's client area within the fixed container
};

}  // namespace

MainWindow::MainWindow(const std::string& description)
    : model_(description::ReadFormModel(description::ParseFormDescription(description), description::MainFormClass())) {
  Build();
}

MainWindow::~MainWindow() {
  Timer.reset();
  if (window_) gtk_widget_destroy(window_);
}

void MainWindow::Build() {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  const FormLook look = ApplyFormLook(window_, model_);
  if (model_.scaled) model_ = description::ScaleFormModel(model_, look.measuredTextHeight);

  gtk_window_set_title(GTK_WINDOW(window_), text::Cp1252ToUtf8(model_.caption).c_str());
  gtk_window_set_resizable(GTK_WINDOW(window_), !model_.singleBorder);
  gtk_window_move(GTK_WINDOW(window_), model_.left, model_.top);
  SetWindowFunctions(window_, model_.borderIcons);
  GtkWidget* client = gtk_fixed_new();
  gtk_widget_set_size_request(client, model_.clientWidth, model_.clientHeight);
  gtk_container_add(GTK_CONTAINER(window_), client);

  std::map<std::string, Container> containers = {{model_.name, {client, 0, 0}}};
  std::map<std::string, GtkWidget*> controls;
  for (const description::ComponentModel& c : model_.components) {
    if (!c.IsControl()) {
      const Handler handler = c.onTimer.empty() ? nullptr : FindHandler(c.onTimer);
      auto timer = std::make_unique<GlibTimer>(handler ? std::function<void()>([this, handler] { (this->*handler)(); })
                                                       : std::function<void()>());
      timer->SetEnabled(c.enabled);
      timer->SetInterval(c.interval);
      for (const Field& field : fields)
        if (field.timer && c.name == field.name) this->*field.timer = std::move(timer);
      continue;
    }
    GtkWidget* control = BuildControl(c);
    // A list box is placed inside its scroller.
    GtkWidget* placed = c.className == "TListBox" ? gtk_widget_get_parent(control) : control;
    // A label sizes itself to its caption; everything else takes the designed size.
    if (c.className != "TLabel") gtk_widget_set_size_request(placed, c.width, c.height);
    gtk_widget_set_sensitive(placed, c.enabled);
    gtk_widget_set_name(control, c.name.c_str());
    const Container parent = containers.at(c.parent);
    gtk_fixed_put(GTK_FIXED(parent.fixed), placed, parent.left + c.left, parent.top + c.top);
    if (c.className == "TPanel")
      containers[c.name] = {control, 0, 0};
    else
      containers[c.name] = {parent.fixed, parent.left + c.left, parent.top + c.top};
    controls[c.name] = control;
    BindField(c.name, control);
  }
  TimeListScroller = gtk_widget_get_parent(TimeListBox);
  for (const std::string& name : description::TabStops(model_)) tabStops_.push_back(controls.at(name));

  g_signal_connect(window_, "key-press-event", G_CALLBACK(&OnKeyPress), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(&OnDelete), this);
  gtk_widget_show_all(client);
  // When the window first becomes active the focus goes to the first enabled tab stop.
  SelectNext(true);
}

GtkWidget* MainWindow::BuildControl(const description::ComponentModel& c) {
  const std::string caption = text::Cp1252ToUtf8(c.caption);
  if (c.className == "TPanel") return NewPanel();
  if (c.className == "TLabel") {
    GtkWidget* label = gtk_label_new(caption.c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_label_set_yalign(GTK_LABEL(label), 0);
    return label;
  }
  if (c.className == "TButton") {
    GtkWidget* button = gtk_button_new_with_label(caption.c_str());
    if (!c.onClick.empty()) BindClick(button, c.onClick);
    return button;
  }
  if (c.className == "TListBox") return NewListBox();
  GtkWidget* edit = gtk_entry_new();  // TEdit
  gtk_entry_set_width_chars(GTK_ENTRY(edit), 0);
  gtk_entry_set_text(GTK_ENTRY(edit), caption.c_str());
  return edit;
}

void MainWindow::BindField(const std::string& name, GtkWidget* control) {
  for (const Field& field : fields)
    if (field.widget && name == field.name) this->*field.widget = control;
}

void MainWindow::BindClick(GtkWidget* button, const std::string& handler) {
  auto* binding = new ClickBinding{this, FindHandler(handler)};
  g_signal_connect_data(button, "clicked", G_CALLBACK(&OnClicked), binding,
                        [](gpointer data, GClosure*) { delete static_cast<ClickBinding*>(data); },
                        GConnectFlags(0));
}

void MainWindow::SelectNext(bool forward) {
  std::vector<GtkWidget*> stops;
  for (GtkWidget* stop : tabStops_)
    if (gtk_widget_is_sensitive(stop)) stops.push_back(stop);
  if (stops.empty()) return;
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window_));
  std::size_t current = stops.size();
  for (std::size_t i = 0; i < stops.size(); ++i)
    if (stops[i] == focus) current = i;
  gtk_widget_grab_focus(stops[description::NextTabStop(stops.size(), current, forward)]);
}

void MainWindow::StartButtonClick() {
  SetRunning(true);
  // The first tick comes one interval after Start, however long the desktop takes to answer: it
  // asks beside the running timer. A Start while it asks waits for the same answer.
  if (startsAsking_) return;
  startsAsking_ = true;
  try {
    CheckInputAvailable(window_);
  } catch (...) {
    // Without a way to press the button the schedule cannot run: say so, with the window as it
    // was before Start.
    startsAsking_ = false;
    SetRunning(false);
    throw;
  }
  startsAsking_ = false;
}

void MainWindow::StopButtonClick() { SetRunning(false); }

void MainWindow::SetRunning(bool running) {
  gtk_widget_set_sensitive(StartButton, !running);
  gtk_widget_set_sensitive(StopButton, running);
  Timer->SetEnabled(running);
}

void MainWindow::TimerTimer() { schedule::RunMinuteScan(MainWindowScan()); }

void MainWindow::DelButtonClick() {
  if (SelectedIndex() == -1) return;
  GtkTreeIter iter;
  GtkListStore* store = ListModel(TimeListBox);
  if (gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(store), &iter, nullptr, SelectedIndex()))
    gtk_list_store_remove(store, &iter);
  // The selection goes with the deleted entry; no other entry is selected in its place.
  gtk_tree_selection_unselect_all(gtk_tree_view_get_selection(GTK_TREE_VIEW(TimeListBox)));
  KeepCursorWithoutSelecting(TimeListBox);
}

void MainWindow::AddButtonClick() {
  const std::string text = gtk_entry_get_text(GTK_ENTRY(TimeEdit));
  GtkTreeIter iter;
  gtk_list_store_insert_with_values(ListModel(TimeListBox), &iter, -1, 0, text.c_str(), -1);
  KeepCursorWithoutSelecting(TimeListBox);
}

int MainWindow::EntryCount() const {
  return gtk_tree_model_iter_n_children(gtk_tree_view_get_model(GTK_TREE_VIEW(TimeListBox)), nullptr);
}

std::string MainWindow::Entry(int index) const {
  GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(TimeListBox));
  GtkTreeIter iter;
  if (index < 0 || !gtk_tree_model_iter_nth_child(model, &iter, nullptr, index))
    throw EStringListError(ListIndexMessage(index));
  gchar* text = nullptr;
  gtk_tree_model_get(model, &iter, 0, &text, -1);
  std::string entry = text ? text : "";
  g_free(text);
  return entry;
}

int MainWindow::SelectedIndex() const {
  GtkTreeModel* model = nullptr;
  GtkTreeIter iter;
  if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(GTK_TREE_VIEW(TimeListBox)), &model, &iter))
    return -1;
  GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
  const int index = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  return index;
}

}  // namespace desktop
