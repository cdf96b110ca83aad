// The list index message and what the display learns from whatever was thrown.

#include <gtest/gtest.h>

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "description/Exceptions.h"

namespace {

// Throws sample objects and checks what DescribeException makes of them, after a check of the list
// index text itself. Thrown turns a value into an exception_ptr by really throwing it, and
// DescribeException turns that pointer into a class name and a message. The program's own
// exceptions, standard ones and a plain int take the same path.
TEST(ListIndexMessage, FillsInTheIndex) {
  EXPECT_EQ(ListIndexMessage(3), "Listenindex \xFC" "berschreitet das Maximum (3)");
  EXPECT_EQ(ListIndexMessage(-1), "Listenindex \xFC" "berschreitet das Maximum (-1)");
  // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
  // minus is applied.
  EXPECT_EQ(ListIndexMessage(-2147483647 - 1), "Listenindex \xFC" "berschreitet das Maximum (-2147483648)");
}

template <typename E>
std::exception_ptr Thrown(E error) {
  try {
    throw error;
  } catch (...) {
    // The pointer keeps the thrown object alive after this handler ends.
    return std::current_exception();
  }
}

TEST(DescribeException, GivesTheClassNameAndMessage) {
  const ExceptionInfo list = DescribeException(Thrown(EStringListError(ListIndexMessage(0))));
  EXPECT_EQ(list.className, "EStringListError");
  EXPECT_EQ(list.message, "Listenindex \xFC" "berschreitet das Maximum (0)");

  const ExceptionInfo timers = DescribeException(Thrown(EOutOfResources(messages::NotEnoughTimers)));
  EXPECT_EQ(timers.className, "EOutOfResources");
  EXPECT_EQ(timers.message, "Nicht gen\xFCgend Timer verf\xFCgbar");

  EXPECT_EQ(DescribeException(Thrown(EReadError("bad"))).className, "EReadError");
  EXPECT_EQ(DescribeException(Thrown(Exception(""))).className, "Exception");
}

TEST(DescribeException, TakesWhatAStandardExceptionSays) {
  EXPECT_EQ(DescribeException(Thrown(std::runtime_error("out of range"))).message, "out of range");
}

// Classes other than the program's own are named as the source spells them.
TEST(DescribeException, NamesAStandardExceptionsClassReadably) {
  EXPECT_EQ(DescribeException(Thrown(std::bad_alloc())).className, "std::bad_alloc");
  EXPECT_EQ(DescribeException(Thrown(std::out_of_range("x"))).className, "std::out_of_range");
}

TEST(DescribeException, AnythingElseHasNoMessage) {
  // An int carries no text, so the message stays empty and the name falls back to the one a plain
  // Exception gets.
  const ExceptionInfo info = DescribeException(Thrown(42));
  EXPECT_EQ(info.className, "Exception");
  EXPECT_EQ(info.message, "");
}

}  // namespace
