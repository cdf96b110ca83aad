// What the window tests share whatever display they run on: waiting while the main context runs,
// the time list's texts, and the shown main window.
#include "WindowTestSupport.h"

#include "linux/Application.h"
#include "linux/Program.h"

namespace windowtest {

bool PumpUntil(const std::function<bool()>& condition, int timeoutMs) {
  const gint64 end = g_get_monotonic_time() + static_cast<gint64>(timeoutMs) * 1000;
  for (;;) {
    desktop::DispatchPass();
    if (condition()) return true;
    if (g_get_monotonic_time() > end) return false;
    g_usleep(2000);
  }
}

void PumpFor(int ms) { PumpUntil([] { return false; }, ms); }

std::vector<std::string> Entries(const desktop::MainWindow& form) {
  std::vector<std::string> entries;
  for (int i = 0; i < form.EntryCount(); ++i) entries.push_back(form.Entry(i));
  return entries;
}

void ShownFormTest::SetUp() {
  form_ = std::make_unique<desktop::MainWindow>(desktop::MainFormDescriptionText());
  desktop::mainWindow = form_.get();
  gtk_widget_show(form_->Window());
  WaitUntilShown(form_->Window());
  if (HasFatalFailure()) return;
  PumpFor(50);
}

void ShownFormTest::TearDown() {
  NoLongerShown();
  desktop::mainWindow = nullptr;
  form_.reset();
  PumpFor(10);
}

GtkWidget* ShownFormTest::Focus() const { return gtk_window_get_focus(GTK_WINDOW(form_->Window())); }

}  // namespace windowtest
