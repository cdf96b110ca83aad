#pragma once
// The main window on GTK 3, built from the form description: the time list, the edit box for a new
// entry, the buttons that add and remove entries and start and stop the schedule, and the minute
// timer whose ticks run the minute scan.

#include <memory>
#include <string>

#include <vector>

#include "description/FormModel.h"
#include "linux/GlibTimer.h"

typedef struct _GtkWidget GtkWidget;  // NOLINT(bugprone-reserved-identifier): GTK's own name; no GTK include here

namespace desktop {

class MainWindow {
 public:
  // Reads the description and builds the window, hidden. Throws EReadError for a faulty one.
  explicit MainWindow(const std::string& description);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  GtkWidget* Window() const { return window_; }
  // The form as built: scaled by the measured height of the form's font.
  const description::FormModel& Layout() const { return model_; }

  // The controls, named as the description names them.
  GtkWidget* Panel1 = nullptr;
  GtkWidget* StartButton = nullptr;
  GtkWidget* StopButton = nullptr;
  std::unique_ptr<GlibTimer> Timer;
  GtkWidget* Label1 = nullptr;
  GtkWidget* TimeListBox = nullptr;  // the tree view inside TimeListScroller
  GtkWidget* TimeListScroller = nullptr;
  GtkWidget* AddButton = nullptr;
  GtkWidget* DelButton = nullptr;
  GtkWidget* TimeEdit = nullptr;

  // The handlers, bound by the description. A control that is disabled while it has the focus
  // gives it to the window itself, as the Windows controls do: GTK 3.24 does so for every
  // widget that becomes insensitive, so no handler has to.
  void StartButtonClick();
  void StopButtonClick();
  void TimerTimer();
  void DelButtonClick();
  void AddButtonClick();

  // The time list: its entries are UTF-8 texts held by the list's model, the only copy.
  int EntryCount() const;
  std::string Entry(int index) const;  // throws EStringListError when the index is not an entry
  int SelectedIndex() const;           // -1 when none is selected

  // Tab and Shift+Tab: the next enabled tab stop in the description's tab order, wrapping around.
  void SelectNext(bool forward);

 private:
  void Build();
  GtkWidget* BuildControl(const description::ComponentModel& control);
  void BindClick(GtkWidget* button, const std::string& handler);
  void BindField(const std::string& name, GtkWidget* control);
  // Start's and Stop's effect on the buttons and the timer.
  void SetRunning(bool running);

  description::FormModel model_;
  GtkWidget* window_ = nullptr;
  std::vector<GtkWidget*> tabStops_;  // in tab order
  bool startsAsking_ = false;         // a Start waits for the desktop's answer
};

// The one main window, through which the minute scan reads the list afresh for every entry.
extern MainWindow* mainWindow;

}  // namespace desktop
