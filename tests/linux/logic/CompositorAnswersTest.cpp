// Whether a Wayland display's compositor answers: only a socket that accepts a connection counts.
// A socket file left behind by a compositor that ended, a missing one and a plain file do not.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "linux/InputPath.h"

namespace {

enum class Socket { Listening, LeftBehind, Missing, PlainFile };

struct DisplayCase {
  const char* name;
  Socket socket;
  bool absolute;  // WAYLAND_DISPLAY as a path rather than a name in XDG_RUNTIME_DIR
  bool answers;
};

class CompositorAnswersTest : public testing::TestWithParam<DisplayCase> {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/morvane-compositor.XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    folder_ = folder;
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    if (fd_ >= 0) close(fd_);
    unlink(Path().c_str());
    rmdir(folder_.c_str());
  }

  std::string Path() const { return folder_ + "/wayland-test"; }

  // A socket bound at the display's path; it listens, or is closed again and leaves its file.
  void Bind(bool listen) {
    fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd_, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, Path().c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(0, bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address));
    if (listen) {
      ASSERT_EQ(0, ::listen(fd_, 1));
      return;
    }
    close(fd_);
    fd_ = -1;
  }

  std::string folder_;
  int fd_ = -1;
};

TEST_P(CompositorAnswersTest, OnlyAListeningSocketCounts) {
  switch (GetParam().socket) {
    case Socket::Listening: Bind(true); break;
    case Socket::LeftBehind: Bind(false); break;
    case Socket::Missing: break;
    case Socket::PlainFile: std::ofstream(Path()) << "not a socket"; break;
  }
  const std::string display = GetParam().absolute ? Path() : "wayland-test";
  EXPECT_EQ(GetParam().answers, desktop::CompositorAnswers(display.c_str()));
}

INSTANTIATE_TEST_SUITE_P(Displays, CompositorAnswersTest,
                         testing::Values(DisplayCase{"Listening", Socket::Listening, false, true},
                                         DisplayCase{"ListeningByPath", Socket::Listening, true, true},
                                         DisplayCase{"LeftBehind", Socket::LeftBehind, false, false},
                                         DisplayCase{"LeftBehindByPath", Socket::LeftBehind, true, false},
                                         DisplayCase{"Missing", Socket::Missing, false, false},
                                         DisplayCase{"PlainFile", Socket::PlainFile, false, false}),
                         [](const testing::TestParamInfo<DisplayCase>& p) { return p.param.name; });

TEST(CompositorAnswersNameTest, NoNameOrANameWithoutARuntimeFolderIsNoDisplay) {
  EXPECT_FALSE(desktop::CompositorAnswers(nullptr));
  EXPECT_FALSE(desktop::CompositorAnswers(""));
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_FALSE(desktop::CompositorAnswers("wayland-0"));
}

}  // namespace
