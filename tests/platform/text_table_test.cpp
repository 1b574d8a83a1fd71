// TextTable: reads exactly as an array of blank texts, but starts as zero
// bytes (so a block holding one needs no start-up code) and blanks rows only
// when they are reached. That no page is touched before use is checked on
// the whole program by the start-up test of tests/frame.
#include <gtest/gtest.h>

#include "platform/block.h"
#include "platform/text.h"

namespace {

struct Block {
  int count = 0;
  TextTable<6, 1000> names;
  Text<4> tag = "AB";
};
// Compiles only while the block needs no code at start-up.
constinit Block gBlock;

TEST(TextTable, UnreachedRowsAreZeroAndReadAsBlank) {
  reset_block(gBlock);
  TextTable<6, 1000>& t = gBlock.names;
  EXPECT_EQ(gBlock.tag.str(), "AB  ");
  // Row 500 read: rows 1..500 blanked, 501.. untouched.
  EXPECT_EQ(t(500).str(), "      ");
  t(3) = "LEGS";
  EXPECT_EQ(t(3).str(), "LEGS  ");
  EXPECT_EQ(t(2).str(), "      ");
  // The first n rows for reading: rows up to n blanked, none beyond.
  const Text<6>* some = static_cast<const TextTable<6, 1000>&>(t).data(600);
  EXPECT_EQ(some[599].str(), "      ");
  EXPECT_EQ(some[2].str(), "LEGS  ");
  const unsigned char* beyond = reinterpret_cast<const unsigned char*>(some + 600);
  EXPECT_EQ(beyond[0], 0);
  const Text<6>* first = t.data();  // blanks every row
  EXPECT_EQ(first[999].str(), "      ");
  EXPECT_EQ(first[2].str(), "LEGS  ");
  EXPECT_EQ(t.size(), 1000);

  // A reset leaves the rows as they are and blanks them again when reached.
  reset_block(gBlock);
  EXPECT_EQ(gBlock.names(3).str(), "      ");
  EXPECT_EQ(gBlock.names(1000).str(), "      ");
}

}  // namespace
