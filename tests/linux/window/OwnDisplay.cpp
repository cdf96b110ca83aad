#include "OwnDisplay.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace windowtest {

bool OwnDisplay::Start(const std::vector<std::string>& xvfbOptions) {
  Stop();
  int input[2], output[2];
  if (pipe2(input, O_CLOEXEC) != 0) return false;
  if (pipe2(output, O_CLOEXEC) != 0) {
    close(input[0]);
    close(input[1]);
    return false;
  }
  std::vector<const char*> argv{"bash", MORVANE_X_DISPLAY_SCRIPT};
  for (const std::string& option : xvfbOptions) argv.push_back(option.c_str());
  argv.push_back(nullptr);
  keeper_ = fork();
  if (keeper_ == 0) {
    dup2(input[0], 0);
    dup2(output[1], 1);
    // The display's processes hold none of the test's files (its X connection among them).
    for (int fd = 3; fd < 256; ++fd) close(fd);
    execvp(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  close(input[0]);
  close(output[1]);
  keeperInput_ = input[1];
  // The script answers once openbox is there, or ends; it waits by the clock itself.
  FILE* answer = fdopen(output[0], "r");
  char name[32] = {};
  long xvfb = 0, openbox = 0;
  const bool started = answer && std::fscanf(answer, "%31s %ld %ld", name, &xvfb, &openbox) == 3;
  if (answer) std::fclose(answer);
  else close(output[0]);
  if (!started || keeper_ < 0) {
    Stop();
    return false;
  }
  name_ = name;
  return true;
}

void OwnDisplay::Stop() {
  if (keeperInput_ >= 0) close(keeperInput_);
  keeperInput_ = -1;
  if (keeper_ > 0) waitpid(keeper_, nullptr, 0);
  keeper_ = 0;
  name_.clear();
}

}  // namespace windowtest
