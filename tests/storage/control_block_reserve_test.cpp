// The reserve of transfer control blocks grows by buffers taken from a pool
// whose buffers hold the sectors of earlier transfers: a taken buffer's
// words become free slots, whatever words it held.
#include "storage_test_support.h"

using namespace storagetest;
using namespace dhs;

namespace {

class ControlBlockReserve : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    gSAFE.IPSWMD = -1;
    gSAFE.IPSWAL = -1;
  }
  void TearDown() override {
    gDhsParameters.LZERO = true;
    StorageTest::TearDown();
  }
};

std::vector<int> chainOf(int indx) {
  std::vector<int> c;
  for (int b = entryWord(indx, 7); b != indx && c.size() < 10000; b = entryWord(b, 7)) c.push_back(b);
  return c;
}

// Six buffers, every one holding a sector of non-zero words (the last ones
// changed, the first ones written back when the later sectors took their
// places). Blocks are taken until the pool is down to its three buffers:
// every slot that lies whole in the grown reserve is given out once, three
// buffers leave the pool, and the pool still gives back every word of the
// file. When the check has given all blocks back, every slot is free.
TEST_F(ControlBlockReserve, BuffersThatHeldDataBecomeFreeSlots) {
  const int length = 1024 + 5;
  // The basic buffers start at word 63 (two file entries and the hashing
  // block); six of them and at least 198 words of reserve.
  openPool({1, -1024}, 63 + 6 * length + 250);
  const BufferTables& t = gBufferTables;
  ASSERT_EQ(gSAFE.numberOfBuffers, 6);
  gDhsParameters.LZERO = false;
  std::vector<int> data(8 * 1024);
  for (size_t i = 0; i < data.size(); ++i) data[i] = 1 + static_cast<int>(i);
  for (int s = 0; s < 8; ++s) {
    int ip = 1024 * s + 1;
    MAWS02(1, ip, 1024, data.data() + 1024 * s);
  }
  ASSERT_EQ(gSAFE.IERR, 0);
  for (int b = t.firstBuffer; b < t.reserveFirst; b += length) {
    ASSERT_NE(bufOwner(b), 0) << b;
    ASSERT_NE(bufData(b)[100], 0) << b;
  }

  const int indx = 38;  // file 2, direct transfer
  std::vector<int> made;
  for (int c; (c = IACB02(indx)) > 0;) {
    ASSERT_LE(made.size(), 1000u);
    made.push_back(c);
  }
  ASSERT_EQ(gSAFE.IERR, 0);
  EXPECT_EQ(gSAFE.numberOfBuffers, 3);
  EXPECT_EQ(t.reserveFirst, t.firstBuffer + 3 * length);
  EXPECT_EQ(static_cast<int>(made.size()), (t.reserveLast - t.reserveFirst + 1) / 19);
  for (size_t k = 0; k < made.size(); ++k) {
    EXPECT_EQ(made[k], t.reserveLast - 19 * static_cast<int>(k)) << k;  // from the top down, none passed over
  }
  EXPECT_EQ(chainOf(indx).size(), made.size());
  std::vector<int> back(data.size(), -1);
  int ip = 1;
  MARS02(1, ip, static_cast<int>(back.size()), back.data());
  EXPECT_EQ(back, data);

  ICHK02(2);
  EXPECT_EQ(gSAFE.IERR, 0);
  EXPECT_TRUE(chainOf(indx).empty());
  for (const int c : made) {
    EXPECT_EQ(entryWord(c, 1), 0) << c;
    EXPECT_EQ(entryWord(c, 7), 0) << c;
    EXPECT_EQ(entryWord(c, 8), 0) << c;
  }
  EXPECT_EQ(IACB02(indx), t.reserveLast);
  EXPECT_EQ(gSAFE.numberOfBuffers, 3);
}

}  // namespace
