// Failures outside the message loop: child processes of this program run app::RunProgram with a
// unit table whose initialisation throws, or with a creation of the main form that throws. A watcher
// in this process finds their boxes, records them and dismisses them.

#include <memory>
#include <regex>

#include "ChildProcess.h"
#include "MessageBoxWatcher.h"
#include "TestSupport.h"

namespace wintest {
namespace {

struct Failure {
  ChildResult child;
  std::vector<BoxRecord> boxes;
};

Failure RunFailingChild(const std::string& mode) {
  Failure failure;
  std::unique_ptr<MessageBoxWatcher> watcher;
  failure.child = RunSelf(mode, 30000, [&](DWORD processId) {
    MessageBoxWatcher::Filter filter;
    filter.processId = processId;
    watcher = std::make_unique<MessageBoxWatcher>(filter);
  });
  if (watcher) failure.boxes = watcher->Boxes();
  return failure;
}

TEST(StartupFailureTest, UnitInitialisationThrowsRuntimeError217) {
  const Failure failure = RunFailingChild("failing-unit");
  ASSERT_TRUE(failure.child.finished) << failure.child.output;
  EXPECT_EQ(failure.child.exitCode, 217u);

  // The units whose initialisation had begun, finalised in reverse; the run-time error box after.
  const std::vector<std::string> expected = {
      "initialize First", "initialize Forms", "initialize Failing",
      "finalize Failing", "finalize Forms",   "finalize First",
  };
  EXPECT_EQ(failure.child.Lines(), expected);

  ASSERT_EQ(failure.boxes.size(), 1u);
  const BoxRecord& box = failure.boxes[0];
  EXPECT_EQ(box.caption, "Error");
  EXPECT_EQ(box.owner, nullptr);
  // The address over the zeros of "00000000"; a 64-bit program's code lies above 4 GB (image base
  // 0x140000000), so its address takes more than eight digits.
  EXPECT_TRUE(std::regex_match(box.text, std::regex("Runtime error 217 at [0-9A-F]{8,16}"))) << box.text;
}

// The main form cannot be created: the last-chance report, then the halt with exit code 1.
struct CreationCase {
  const char* name;
  const char* mode;
  const char* className;
  std::string shownMessage;  // after the line feed
  const char* finalForms;    // what the unit of the application object reports at the halt
};

void PrintTo(const CreationCase& c, std::ostream* out) { *out << c.name; }

class MainFormCreationFailureTest : public ::testing::TestWithParam<CreationCase> {};

TEST_P(MainFormCreationFailureTest, LastChanceReportAndExitCode1) {
  const CreationCase& c = GetParam();
  const Failure failure = RunFailingChild(c.mode);
  ASSERT_TRUE(failure.child.finished) << failure.child.output;
  EXPECT_EQ(failure.child.exitCode, 1u);

  ASSERT_EQ(failure.boxes.size(), 1u) << failure.child.output;
  const BoxRecord& box = failure.boxes[0];
  EXPECT_EQ(box.caption, "Anwendungsfehler");
  EXPECT_EQ(box.owner, nullptr);
  // "Exception %s in Modul %s bei %p.\n%s%s": the exception was raised in the test program itself.
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string module = std::string(path).substr(std::string(path).rfind('\\') + 1);
  ASSERT_EQ(module.substr(module.size() - 4), ".exe");
  module = module.substr(0, module.size() - 4);
  const std::regex format(std::string("Exception ") + c.className + " in Modul " + module +
                              "\\.exe bei [0-9A-F]{8}\\.\n(.*)",
                          std::regex::icase);
  std::smatch match;
  ASSERT_TRUE(std::regex_match(box.text, match, format)) << box.text;
  EXPECT_EQ(match[1].str(), c.shownMessage);

  const std::vector<std::string> lines = failure.child.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), c.finalForms) << failure.child.output;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MainFormCreationFailureTest,
    ::testing::Values(
        CreationCase{"MessageEndsInALetter", "failing-form:throw:Testfehler", "EOutOfResources", "Testfehler.",
                     "finalize Forms, form reference empty"},
        CreationCase{"MessageEndsInAFullStop", "failing-form:throw:Schon zu Ende.", "EOutOfResources",
                     "Schon zu Ende.", "finalize Forms, form reference empty"},
        // The form's description is missing: its constructor fails, and the variable that was to
        // hold it is empty again.
        // Not one of the program's own classes: the report names the class as the source does.
        CreationCase{"StandardException", "failing-form:bad-alloc", "std::bad_alloc", "std::bad_alloc.",
                     "finalize Forms, form reference empty"},
        CreationCase{"DescriptionMissing", "failing-form:description", "EReadError", "Ressource TBROKENFORM nicht gefunden.",
                     "finalize Forms, form reference empty"}),
    [](const ::testing::TestParamInfo<CreationCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace wintest
