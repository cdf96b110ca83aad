// The real main form loaded from each variant of its description in the shared table: the faulty
// ones stop its construction with their messages, the others build it whole.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DescriptionFaults.h"
#include "TestSupport.h"
#include "description/Exceptions.h"
#include "forms/FormReader.h"
#include "forms/Win32Calls.h"
#include "ui/MainForm_Unit.h"

namespace wintest {
namespace {

// The hook is a plain function pointer and cannot carry a variant with it, so LoadMainForm leaves
// the text here for LoadVariant to pick up.
std::string& VariantText() {
  static std::string text;
  return text;
}

// Ignores the requested name: whatever description is asked for while the hook is set, the variant
// is the answer.
std::string LoadVariant(const char*) { return VariantText(); }

// Constructs TMainForm from the variant in place of its resource; null when it fails, with the message.
std::unique_ptr<TMainForm> LoadMainForm(const descriptiontest::DescriptionVariant& variant, std::string& message) {
  // Constructed before the hook is changed and destroyed on every way out, by return or by
  // exception.
  ScopedSystemCalls restore;
  // The real description is read before loadDescription is replaced, since the variant is made by
  // changing that text.
  VariantText() = descriptiontest::Apply(variant, forms::LoadDescriptionResource("TMAINFORM"));
  forms::Calls().loadDescription = &LoadVariant;
  try {
    return std::make_unique<TMainForm>(nullptr);
  } catch (const EReadError& e) {
    // Only EReadError becomes a null result. Any other exception leaves the function and fails the
    // test, and message stays untouched when the form loads.
    message = e.Message();
    return nullptr;
  }
}

class FaultyMainFormDescription : public ApplicationOnlyTest,
                                  public ::testing::WithParamInterface<descriptiontest::DescriptionVariant> {};

TEST_P(FaultyMainFormDescription, StopsTheFormsConstructionWithItsMessage) {
  std::string message;
  EXPECT_EQ(nullptr, LoadMainForm(GetParam(), message));
  EXPECT_EQ(descriptiontest::ExpectedMessage(GetParam(), forms::LoadDescriptionResource("TMAINFORM")), message);
}

INSTANTIATE_TEST_SUITE_P(Description, FaultyMainFormDescription,
                         ::testing::ValuesIn(descriptiontest::FaultyVariants()), &descriptiontest::VariantTestName);

class LoadingMainFormDescription : public ApplicationOnlyTest,
                                   public ::testing::WithParamInterface<descriptiontest::DescriptionVariant> {};

TEST_P(LoadingMainFormDescription, BuildsTheFormWithEveryField) {
  std::string message;
  const std::unique_ptr<TMainForm> form = LoadMainForm(GetParam(), message);
  // Stops here on null, with the reader's message, because the loop below dereferences the form.
  ASSERT_NE(nullptr, form) << message;
  for (const TComponent* field : {static_cast<TComponent*>(form->Panel1), static_cast<TComponent*>(form->StartButton),
                                  static_cast<TComponent*>(form->StopButton), static_cast<TComponent*>(form->Timer),
                                  static_cast<TComponent*>(form->Label1), static_cast<TComponent*>(form->TimeListBox),
                                  static_cast<TComponent*>(form->AddButton), static_cast<TComponent*>(form->DelButton),
                                  static_cast<TComponent*>(form->TimeEdit)})
    EXPECT_NE(nullptr, field);
  // Non-null fields only show that the components were created and bound; the text shows that a
  // property value was read as well.
  EXPECT_EQ(form->TimeEdit->Text(), "HH:MM");
}

INSTANTIATE_TEST_SUITE_P(Description, LoadingMainFormDescription,
                         ::testing::ValuesIn(descriptiontest::LoadingVariants()), &descriptiontest::VariantTestName);

}  // namespace
}  // namespace wintest
