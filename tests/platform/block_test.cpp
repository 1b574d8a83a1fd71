// Global block helpers: a block put back to its initial values in place, and
// a value raised for a scope and put back on every way out of it.
#include <gtest/gtest.h>

#include "platform/block.h"

namespace {

struct SmallBlock {
  int count = 3;
  float level = 12.5f;
  int table[4] = {1, 2, 3, 4};
};

TEST(ResetBlock, PutsTheInitialValuesBackInPlace) {
  SmallBlock b;
  const SmallBlock* at = &b;
  b.count = 9;
  b.level = -1.0f;
  b.table[2] = 0;
  reset_block(b);
  EXPECT_EQ(&b, at);
  EXPECT_EQ(b.count, 3);
  EXPECT_EQ(b.level, 12.5f);
  EXPECT_EQ(b.table[2], 3);
}

// Raises the level for the call and leaves early when asked to.
int raise_and_leave(SmallBlock& b, bool early, float& seen) {
  const ScopedValue raised(b.level, 40.0f);
  const ScopedValue kept(b.count);
  seen = b.level;
  b.count = 7;
  if (early) return -1;
  b.level = 41.0f;  // the scope may change the raised value too
  return 0;
}

TEST(ScopedValue, PutsTheEarlierValueBackOnEveryReturnPath) {
  for (const bool early : {false, true}) {
    SmallBlock b;
    float seen = 0.0f;
    raise_and_leave(b, early, seen);
    EXPECT_EQ(seen, 40.0f) << early;
    EXPECT_EQ(b.level, 12.5f) << early;
    EXPECT_EQ(b.count, 3) << early;
  }
}

}  // namespace
