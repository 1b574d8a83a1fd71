// Text helpers of the frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "frame/entry.h"

namespace {

std::string take(char* p) {
  std::string s = p ? p : "<none>";
  std::free(p);
  return s;
}

TEST(FrameTextHelpers, CopiesJoinsAndCuts) {
  EXPECT_EQ(take(StrConcat("ab", "cd")), "abcd");
  EXPECT_EQ(take(StrConcat(nullptr, "cd")), "cd");
  EXPECT_EQ(take(StrConcat("ab", nullptr)), "ab");
  EXPECT_EQ(take(StrConcat(nullptr, nullptr)), "<none>");
  EXPECT_EQ(take(StrNDup("abc", 5)), "abc");
  EXPECT_EQ(take(StrNDup("abc", 2)), "ab");
  EXPECT_EQ(take(StrUpperDup("Ab-c1")), "AB-C1");
  EXPECT_EQ(take(TrimCopy("AB   ", 5)), "AB");
  EXPECT_EQ(take(TrimCopy("     ", 5)), " ");  // at least the first character
  EXPECT_EQ(take(TrimCopy("AB", 0)), "");

  char* held = StrDup("/NOHEADER /NAME=");
  // The pointer goes in by address, so the helper can replace it when the text grows; StrFree uses
  // the same form to leave it null.
  StrAppend(&held, "HALDU");
  StrAppend(&held, nullptr);
  EXPECT_STREQ(held, "/NOHEADER /NAME=HALDU");
  StrFree(&held);
  EXPECT_EQ(held, nullptr);
  StrFree(nullptr);

  char field[4];
  EXPECT_EQ(CopyToField("ab", 4, field), 0);
  // The field has no terminator, so exactly four characters are compared; the result is 1 when
  // text was cut.
  EXPECT_EQ(std::string(field, 4), "ab  ");
  EXPECT_EQ(CopyToField("abcdef", 4, field), 1);
  EXPECT_EQ(std::string(field, 4), "abcd");
}

TEST(FrameTextHelpers, Predicates) {
  EXPECT_EQ(StrIsEmpty(nullptr), 1);
  EXPECT_EQ(StrIsEmpty(""), 1);
  EXPECT_EQ(StrIsEmpty(" "), 0);
  EXPECT_EQ(StrIsBlank(" \t"), 1);
  EXPECT_EQ(StrIsBlank(""), 1);
  EXPECT_EQ(StrIsBlank(nullptr), 0);
  EXPECT_EQ(StrIsBlank(" x"), 0);
  EXPECT_EQ(StrLength(nullptr), 0);
  EXPECT_EQ(StrLength("abc"), 3);
  EXPECT_EQ(AllocPointerArray(0), nullptr);
  char** a = AllocPointerArray(3);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a[2], nullptr);
  std::free(a);
}

}  // namespace
