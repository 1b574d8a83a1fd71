// Global block helpers: a block put back to its initial values in place, and
// a value raised for a scope and put back on every way out of it.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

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

// Clearing to zero: every byte of the area becomes zero and none beside it
// changes, whatever its length and alignment; the whole pages of a large
// area are given back rather than written, so they are not in memory until
// touched again.
TEST(ClearZeroStorage, ClearsExactlyTheAreaAndGivesItsPagesBack) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  struct Case {
    std::size_t offset, length;
  } const cases[] = {{0, 1}, {3, 100}, {5, 16 * page - 1}, {0, 64 * page}, {7, 64 * page + 11}, {page - 1, 40 * page}};
  for (const Case& c : cases) {
    const std::size_t total = c.offset + c.length + 2 * page;
    void* mem = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    auto* bytes = static_cast<unsigned char*>(mem);
    std::fill(bytes, bytes + total, 0xAB);
    clear_zero_storage(bytes + c.offset, c.length);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < total; ++i) {
      const bool inside = i >= c.offset && i < c.offset + c.length;
      wrong += bytes[i] != (inside ? 0 : 0xAB);
    }
    EXPECT_EQ(wrong, 0u) << c.offset << " " << c.length;
    munmap(mem, total);
  }
  // A cleared large area is not in memory until touched.
  const std::size_t pages = 64, length = pages * page;
  void* mem = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mem, MAP_FAILED);
  std::fill(static_cast<unsigned char*>(mem), static_cast<unsigned char*>(mem) + length, 0xCD);
  clear_zero_storage(mem, length);
  std::vector<unsigned char> resident(pages);
  ASSERT_EQ(mincore(mem, length, resident.data()), 0);
  std::size_t inMemory = 0;
  for (const unsigned char r : resident) inMemory += r & 1;
  EXPECT_EQ(inMemory, 0u);
  munmap(mem, length);
}

}  // namespace
