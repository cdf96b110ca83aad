#pragma once
// An X display of the test process's own (Xvfb with openbox), started and stopped by the scripts'
// display start (tests/tools/x_display.sh), which keeps it while this process keeps its input
// open: the display ends with the process however the process ends.

#include <sys/types.h>

#include <string>
#include <vector>

namespace windowtest {

class OwnDisplay {
 public:
  OwnDisplay() = default;
  OwnDisplay(const OwnDisplay&) = delete;
  OwnDisplay& operator=(const OwnDisplay&) = delete;
  ~OwnDisplay() { Stop(); }

  // Starts the display with these options for Xvfb and waits until openbox has taken it. False
  // when it did not start; the script has said why on standard error.
  bool Start(const std::vector<std::string>& xvfbOptions = {});
  // Stops the display and waits until its processes have ended.
  void Stop();

  const std::string& Name() const { return name_; }  // ":5"

 private:
  pid_t keeper_ = 0;  // the script
  int keeperInput_ = -1;
  std::string name_;
};

}  // namespace windowtest
