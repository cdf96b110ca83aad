#pragma once
// What the window tests share: the main window shown on the test's own display, waiting while the
// main context runs, and (on an X display) real input through XTest as a person would give it.

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "linux/MainWindow.h"

namespace windowtest {

struct Rect {
  int left, top, width, height;
  bool operator==(const Rect& o) const {
    return left == o.left && top == o.top && width == o.width && height == o.height;
  }
};
std::ostream& operator<<(std::ostream& out, const Rect& r);

// Runs dispatch passes, sleeping a little between them, until the condition holds or the time is
// up; returns the condition's last value.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
void PumpFor(int ms);

// A control's place and size in the window's client area.
Rect ClientRect(const desktop::MainWindow& form, GtkWidget* control);

// Real input at the X server: the pointer moved to the middle of the widget, and there the left
// button clicked; a key pressed and released. Each waits until the program has handled the events.
void PointAt(GtkWidget* widget);
void ClickOn(GtkWidget* widget);
// Whether the X server holds the left button down, whichever client pressed it.
bool ButtonOneDown();
void PressKey(unsigned keysym, bool shift = false);

// The texts of the time list, in order.
std::vector<std::string> Entries(const desktop::MainWindow& form);

// Collects what is logged at warning level and above while it exists ("Gtk: message"), and lets it
// through to stderr as well. One at a time.
class LoggedWarnings {
 public:
  LoggedWarnings();
  ~LoggedWarnings();
  LoggedWarnings(const LoggedWarnings&) = delete;
  LoggedWarnings& operator=(const LoggedWarnings&) = delete;
  const std::vector<std::string>& Messages() const { return messages_; }
  void Add(const std::string& message) { messages_.push_back(message); }

 private:
  std::vector<std::string> messages_;
};

// The C library's number format of the given locale for the object's lifetime; Set() says whether
// the locale exists (the tests' locales are compiled into the build folder, found through LOCPATH).
class NumericLocale {
 public:
  explicit NumericLocale(const char* name);
  ~NumericLocale();
  NumericLocale(const NumericLocale&) = delete;
  NumericLocale& operator=(const NumericLocale&) = delete;
  bool Set() const { return set_; }

 private:
  std::string previous_;
  bool set_;
};

// Waits until the test's display shows the window and gives it the keyboard (an X display's window
// manager maps and activates it), and forgets it again; one of each per display the tests run on.
void WaitUntilShown(GtkWidget* window);
void NoLongerShown();

// The main window from the compiled-in description, shown and active, in mainWindow.
class ShownFormTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  desktop::MainWindow& Form() { return *form_; }
  GtkWidget* Focus() const;  // the window's focus widget, or null

 private:
  std::unique_ptr<desktop::MainWindow> form_;
};

}  // namespace windowtest
