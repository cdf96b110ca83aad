#pragma once
// What a test program says when its windows cannot be created at all: after the first failed test,
// if a plain top-level window cannot be created either, one account of the window system as this
// process sees it (the X display it was given, the desktop window and the process that owns it,
// and the display driver or the driver's error that Wine recorded for the desktop). A failure
// that no rerun shows can then be told from the test's own faults by its output alone.

#include <string>

#include <gtest/gtest.h>

namespace wintest {

// The account, several lines, or "" while a top-level window can be created.
std::string WindowSystemReport();

// Prints the account once, to the standard error, at the end of the first failed test.
class WindowSystemReporter : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo& test) override;

 private:
  bool reported_ = false;
};

}  // namespace wintest
