// The application title from the program's file name on Linux: UTF-8 names, every character after
// the first in lower case, the first kept whole whatever its length in bytes.
#include <gtest/gtest.h>

#include <ostream>

#include "linux/TitleRule.h"

namespace {

struct TitleCase {
  const char* name;
  const char* fileName;  // UTF-8
  const char* title;
};

void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.name; }

class TitleRuleTest : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleRuleTest, EveryCharacterAfterTheFirstIsLowered) {
  EXPECT_EQ(GetParam().title, desktop::TitleOfProgramFile(GetParam().fileName));
}

INSTANTIATE_TEST_SUITE_P(
    Names, TitleRuleTest,
    testing::Values(TitleCase{"Ascii", "MORVANE", "Morvane"},
                    TitleCase{"CutAtTheFirstFullStop", "PULSE.TIMER.BIN", "Pulse"},
                    TitleCase{"UmlautInside", "M\xC3\x9CHLE", "M\xC3\xBChle"},                 // MÜHLE: Mühle
                    TitleCase{"UmlautFirst", "\xC3\x9C" "BER", "\xC3\x9C" "ber"},              // ÜBER: Über
                    TitleCase{"ThreeByteFirst", "\xE2\x82\xAC" "URO", "\xE2\x82\xAC" "uro"},   // €URO: €uro
                    TitleCase{"Greek", "\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x9F\xCE\xA3",
                              "\xCE\xA3\xCE\xBF\xCF\x86\xCE\xBF\xCF\x82"},                       // ΣΟΦΟΣ: Σοφος
                    TitleCase{"FirstKeptInLowerCase", "tIMER", "timer"},
                    TitleCase{"Empty", ".bin", ""}),
    [](const testing::TestParamInfo<TitleCase>& p) { return p.param.name; });

}  // namespace
