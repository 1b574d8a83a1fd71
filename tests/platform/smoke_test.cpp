/*
 * Checks that fixed-length texts pad and cut on assignment, and that real-to-integer conversions
 * clamp at the integer type's limits and turn NaN into 0.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "platform/numconv.h"
#include "platform/text.h"

TEST(Text, AssignPadsAndCompareIgnoresTrailingBlanks) {
  Text<8> t = "ABC";
  EXPECT_EQ(t.view(), "ABC     ");
  t = "ABCDEFGHIJ";
  EXPECT_EQ(t.view(), "ABCDEFGH");
  EXPECT_TRUE(text_eq("ABC  ", "ABC"));
  EXPECT_FALSE(text_eq("abc", "ABC"));
  // Both bounds count from 1 and are inclusive.
  EXPECT_EQ(text_sub("HELLO", 2, 3), "EL");
}

TEST(NumConv, SaturatesAndNaN) {
  EXPECT_EQ(int_sat(1e30), 2147483647);
  EXPECT_EQ(int_sat(-1e30), -2147483647 - 1);
  EXPECT_EQ(int_sat(std::nan("")), 0);
  EXPECT_EQ(int_sat(-2.7), -2);
  EXPECT_EQ(nint_sat(2.5), 3);
  EXPECT_EQ(nint_sat(-2.5), -3);
  EXPECT_EQ(nint_sat(0.49999), 0);
  EXPECT_EQ(llint_sat(1e30), LLONG_MAX);
  EXPECT_EQ(llint_sat(-1e30), LLONG_MIN);
  EXPECT_EQ(llint_sat(-std::numeric_limits<double>::infinity()), LLONG_MIN);
  EXPECT_EQ(llint_sat(std::nan("")), 0);
  // Below 2^52 a double still holds halves, so the .5 is exact here and the conversion drops it.
  EXPECT_EQ(llint_sat(-4.0e15 - 0.5), -4000000000000000LL);
  EXPECT_EQ(llint_sat(3.0e9), 3000000000LL);
}
