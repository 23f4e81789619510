#include "runtime/files/number_text.h"

#include <gtest/gtest.h>

namespace {
namespace VXM_TEST_FILE {

// Nineteen digits reach past the largest signed 64-bit number while the
// reader still counts them exactly: such a number, either sign, is held at
// the end of the range it passed, never at the other one.
TEST(NumberText, NineteenDigitNumbersAreHeldAtTheEndTheyPassed) {
  struct Case {
    const char* text;
    long long held;
  } const cases[] = {
      {"1000000000000000000", 240},  {"9223372036854775807", 240},  {"9223372036854775808", 240},
      {"9999999999999999999", 240},  {"-9223372036854775808", 4},   {"-9999999999999999999", 4},
      {"-1000000000000000000", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    long long v = 0;
    EXPECT_EQ(read_whole_number(c.text, 4, 240, &v), NumberRead::out_of_range);
    EXPECT_EQ(v, c.held);
    EXPECT_EQ(read_leading_number(c.text, 4, 240), c.held);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
