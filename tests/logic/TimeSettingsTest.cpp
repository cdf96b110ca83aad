#include <gtest/gtest.h>
#include "schedule/TimeSettings.h"
TEST(Placeholder, Builds) { EXPECT_EQ(schedule::TimeSettings{}.separator, ':'); }
