// The real main window built from each variant of its description in the shared table: the faulty
// ones stop its construction with the Windows program's messages, the others build it whole.

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DescriptionFaults.h"
#include "description/Exceptions.h"
#include "linux/MainWindow.h"
#include "linux/Program.h"

namespace windowtest {
namespace {

// Null when the construction fails, with the message.
std::unique_ptr<desktop::MainWindow> Build(const descriptiontest::DescriptionVariant& variant, std::string& message) {
  try {
    return std::make_unique<desktop::MainWindow>(descriptiontest::Apply(variant, desktop::MainFormDescriptionText()));
  } catch (const EReadError& e) {
    message = e.Message();
    return nullptr;
  }
}

class FaultyDescription : public ::testing::TestWithParam<descriptiontest::DescriptionVariant> {};

TEST_P(FaultyDescription, StopsTheWindowsConstructionWithItsMessage) {
  std::string message;
  EXPECT_EQ(nullptr, Build(GetParam(), message));
  EXPECT_EQ(descriptiontest::ExpectedMessage(GetParam(), desktop::MainFormDescriptionText()), message);
}

INSTANTIATE_TEST_SUITE_P(Description, FaultyDescription, ::testing::ValuesIn(descriptiontest::FaultyVariants()),
                         &descriptiontest::VariantTestName);

class LoadingDescription : public ::testing::TestWithParam<descriptiontest::DescriptionVariant> {};

TEST_P(LoadingDescription, BuildsTheWindowWithEveryField) {
  std::string message;
  const std::unique_ptr<desktop::MainWindow> window = Build(GetParam(), message);
  ASSERT_NE(nullptr, window) << message;
  for (GtkWidget* field : {window->Panel1, window->StartButton, window->StopButton, window->Label1, window->TimeListBox,
                           window->AddButton, window->DelButton, window->TimeEdit})
    EXPECT_NE(nullptr, field);
  ASSERT_NE(nullptr, window->Timer);
  EXPECT_STREQ("HH:MM", gtk_entry_get_text(GTK_ENTRY(window->TimeEdit)));
}

INSTANTIATE_TEST_SUITE_P(Description, LoadingDescription, ::testing::ValuesIn(descriptiontest::LoadingVariants()),
                         &descriptiontest::VariantTestName);

}  // namespace
}  // namespace windowtest
