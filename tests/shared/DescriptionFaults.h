#pragma once
// The variants of the real form description that every tier loads: the faulty ones, each with the
// message that stops the load, in the Windows program's texts, and the ones that load. The logic
// tier reads them into the model; each program loads them into its real main form.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace descriptiontest {

// The real description with the first `find` replaced by `replace`.
struct DescriptionVariant {
  const char* name;
  const char* find;
  const char* replace;
  // What stops the load; empty for a variant that loads. "Zeile @" stands for the number of the
  // first line where the variant differs from the description (ExpectedMessage).
  std::string message;
};

const std::vector<DescriptionVariant>& FaultyVariants();
const std::vector<DescriptionVariant>& LoadingVariants();

// Throws std::logic_error when the description has no `find`: the table no longer fits it.
std::string Apply(const DescriptionVariant& variant, std::string description);

// The variant's message with its line number, as the load of the variant of DESCRIPTION says it.
std::string ExpectedMessage(const DescriptionVariant& variant, const std::string& description);

inline void PrintTo(const DescriptionVariant& variant, std::ostream* out) { *out << variant.name; }
// The test's name for a variant: TEST_P's rows are named by it.
inline std::string VariantTestName(const ::testing::TestParamInfo<DescriptionVariant>& info) { return info.param.name; }

}  // namespace descriptiontest
