// Transfer control blocks of direct-transfer MD-files (LMASY): taking a
// block for a transfer while the file's own transfer is pending, the chain
// of blocks, the check that gives them back, and the reserve at the top of
// the work area that grows by taking a buffer from the pool.
#include <algorithm>

#include "storage_test_support.h"

using namespace storagetest;
using namespace dhs;

namespace {

class ControlBlockTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    installFaultyDisk();
    gSAFE.IPSWMD = -1;
    gSAFE.IPSWAL = -1;
  }
  void TearDown() override {
    gDhsParameters.LMASY = false;
    StorageTest::TearDown();
  }
};

std::vector<int> ramp(int n, int start) {
  std::vector<int> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = start + i;
  return v;
}

// The control blocks of entry indx, from the first along the forward links.
std::vector<int> chainOf(int indx) {
  std::vector<int> c;
  for (int b = entryWord(indx, 7); b != indx && c.size() < 1000; b = entryWord(b, 7)) c.push_back(b);
  return c;
}

bool slotFree(int c) {
  return entryWord(c, 1) == 0 && entryWord(c, 7) == 0 && entryWord(c, 8) == 0 && entryWord(c, 9) == 0;
}

int reserveSlots() {
  const BufferTables& t = gBufferTables;
  return (t.reserveLast - t.reserveFirst + 1) / 19;
}

}  // namespace

// A direct write fails (its count stays pending in the entry) and the
// caller clears the flag and goes on. Without LMASY the next transfer warns
// about the count and overwrites it; with LMASY each later transfer is
// carried by a new control block. The transfers give the same statuses,
// pointers, words and file bytes either way; the check afterwards reports
// the failed transfer only where it is still pending.
TEST_F(ControlBlockTest, BlocksCarryTransfersWithTheSameWordsAndStatuses) {
  struct Outcome {
    std::vector<int> flags, pointers, words, file;
    int mrc = 0, check = 0;
    std::vector<int> chain;
    std::vector<std::string> lines;
  };
  auto script = [&](bool lmasy) {
    restart();
    installFaultyDisk();
    gSAFE.IPSWMD = 0;
    gSAFE.IPSWAL = -1;
    int v = lmasy ? 1 : 0;
    IDHS00("LMASY", v, 1);
    openPool({1, -1024});
    Outcome o;
    auto note = [&](int ipt) {
      o.flags.push_back(gSAFE.IERR);
      o.pointers.push_back(ipt);
      gSAFE.IERR = 0;
    };
    const std::vector<int> data = ramp(8192, 101);
    int ipt = 1;
    MAWS02(2, ipt, 2048, data.data());
    note(ipt);
    faults().writeErrno = EIO;
    ipt = 2049;
    MAWS02(2, ipt, 1024, data.data() + 4096);
    faults().writeErrno = 0;
    o.flags.push_back(gSAFE.IERR);
    int zero = 0;
    IDHS00("IERR", zero, 1);
    ipt = 2049;
    MAWS02(2, ipt, 1500, data.data() + 2048);  // two whole sectors
    note(ipt);
    ipt = 5;
    MAWS02(2, ipt, 10, data.data());  // not on a sector boundary
    note(ipt);
    std::vector<int> back(5000, -1);
    ipt = 1;
    MARS02(2, ipt, 3548, back.data());
    note(ipt);
    o.words = back;
    ipt = 1;
    MARS02(2, ipt, 5000, back.data());  // beyond the written words
    note(ipt);
    std::fill(back.begin(), back.end(), -1);
    ipt = 1025;
    MARS02(2, ipt, 1024, back.data());
    note(ipt);
    o.words.insert(o.words.end(), back.begin(), back.begin() + 1024);
    o.mrc = entryWord(38, 9);
    o.chain = chainOf(38);
    ICHK02(2);
    o.check = gSAFE.IERR;
    o.file = fileWords(2);
    o.lines = printed();
    return o;
  };
  const Outcome off = script(false), on = script(true);
  EXPECT_EQ(on.flags, off.flags);
  EXPECT_EQ(on.pointers, off.pointers);
  EXPECT_EQ(on.words, off.words);
  EXPECT_EQ(on.mrc, off.mrc);
  EXPECT_EQ(on.file, off.file);
  const std::vector<int> expectedFlags = {0, -6, 0, -5, 0, -3, 0};
  EXPECT_EQ(off.flags, expectedFlags);
  EXPECT_EQ(off.mrc, 4096);
  EXPECT_EQ(on.words.front(), 101);
  EXPECT_EQ(on.words[3547], 3648);
  EXPECT_TRUE(std::equal(on.words.begin(), on.words.begin() + 3548, on.file.begin()));
  // Without LMASY the pending counts are met as warnings and nothing stays pending.
  EXPECT_TRUE(off.chain.empty());
  EXPECT_EQ(off.check, 0);
  EXPECT_TRUE(contains(off.lines, "      Incomplete asynchronous transfer from MD-file  2 FILE IDENTIFIER      20 "
                                  "STATUS=       0 NWTR=        1024"));
  // With LMASY four blocks carried the four transfers after the failure,
  // the failed transfer is still pending in the entry, and the check says so.
  EXPECT_EQ(on.chain.size(), 4u);
  EXPECT_FALSE(contains(on.lines, "Incomplete asynchronous transfer"));
  EXPECT_EQ(on.check, -1);
  const std::vector<std::string> report = {"", "", "", " *** ERROR RETURN FROM ICHK02 ***", "     ERROR FLAG = -1",
                                           "     Error status from chek of asynchronous transfer.",
                                           "     IFILE=   2ISTAT=       0 INDI=      20 NWTR=    1024"};
  ASSERT_GE(on.lines.size(), report.size());
  EXPECT_EQ(std::vector<std::string>(on.lines.end() - 7, on.lines.end()), report);
}

// The blocks lie from the top of the work area down, each a copy of the
// file's entry with its own count and written end, the newest first in the
// chain; the check walks the chain, gives back every block whose transfer is
// complete and stops at one that is not.
TEST_F(ControlBlockTest, ChainOfBlocksAndTheCheck) {
  openPool({1, -1024}, 99991);
  gDhsParameters.LMASY = true;
  const int indx = 38;
  entryWord(indx, 1) = 7;  // a transfer of the file is pending
  const std::vector<int> data = ramp(3072, 1);
  for (int k = 0; k < 3; ++k) {
    int ipt = 1024 * k + 1;
    MAWS02(2, ipt, 1024, data.data() + 1024 * k);
    ASSERT_EQ(gSAFE.IERR, 0);
    EXPECT_EQ(ipt, 1024 * (k + 1) + 1);
  }
  const int c1 = 99991, c2 = 99972, c3 = 99953;
  EXPECT_EQ(chainOf(indx), (std::vector<int>{c3, c2, c1}));
  EXPECT_EQ(entryWord(indx, 8), c1);
  EXPECT_EQ(entryWord(c1, 8), c2);
  EXPECT_EQ(entryWord(c2, 8), c3);
  EXPECT_EQ(entryWord(c3, 8), indx);
  EXPECT_EQ(entryWord(c1, 7), indx);
  for (const int c : {c1, c2, c3}) {
    EXPECT_EQ(entryWord(c, 1), 0) << c;
    for (int k = -18; k <= 0; ++k) {
      // The file's extent, the count, the links and the written end moved on.
      if (k == -18 || k == -8 || k == -2 || k == -1 || k == 0) continue;
      EXPECT_EQ(W(c + k), W(indx + k)) << c << " " << k;
    }
  }
  EXPECT_EQ(entryWord(c1, 9), 1024);
  EXPECT_EQ(entryWord(c2, 9), 2048);
  EXPECT_EQ(entryWord(c3, 9), 3072);
  EXPECT_EQ(entryWord(indx, 9), 3072);
  EXPECT_EQ(entryWord(indx, 1), 7);
  const std::vector<int> onDisk = fileWords(2);
  ASSERT_GE(onDisk.size(), 3072u);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), onDisk.begin()));

  // An error dump of the file lists no buffers: its chain words link blocks.
  gSAFE.IPSWMD = 1;
  int ipt = 5;
  MAWS02(2, ipt, 10, data.data());
  EXPECT_EQ(gSAFE.IERR, -5);
  gSAFE.IPSWMD = -1;
  gSAFE.IERR = 0;
  const auto dump = printed();
  EXPECT_TRUE(contains(dump, " TEXT OP UNIT INDX"));
  EXPECT_FALSE(contains(dump, std::string(61, ' ')));
  print_.reset();
  print_ = std::make_unique<haldutest::UnitCapture>(6);

  // The entry's own transfer is still pending: the check fails at once.
  entryWord(c2, 1) = 5;  // so is the transfer of the middle block
  ICHK02(2);
  EXPECT_EQ(gSAFE.IERR, -1);
  EXPECT_EQ(chainOf(indx).size(), 3u);
  // The entry's transfer completed: the newest block goes back, the middle one fails.
  gSAFE.IERR = 0;
  entryWord(indx, 1) = 0;
  ICHK02(2);
  EXPECT_EQ(gSAFE.IERR, -1);
  EXPECT_EQ(chainOf(indx), (std::vector<int>{c2, c1}));
  EXPECT_EQ(entryWord(c2, 8), indx);
  EXPECT_TRUE(slotFree(c3));
  const auto out = printed();
  EXPECT_TRUE(contains(out, "     IFILE=   2ISTAT=       0 INDI=      20 NWTR=       7"));
  EXPECT_TRUE(contains(out, "     IFILE=   2ISTAT=       0 INDI=   99954 NWTR=       5"));
  // Nothing pending: every block goes back and the next one is the top slot again.
  gSAFE.IERR = 0;
  entryWord(c2, 1) = 0;
  ICHK02(2);
  EXPECT_EQ(gSAFE.IERR, 0);
  EXPECT_TRUE(chainOf(indx).empty());
  EXPECT_EQ(entryWord(indx, 8), indx);
  for (const int c : {c1, c2, c3}) EXPECT_TRUE(slotFree(c)) << c;
  EXPECT_EQ(entryWord(indx, 9), 3072);
  EXPECT_EQ(IACB02(indx), c1);
}

// IARL02 unlinks a block from the middle of a chain, the neighbour on the
// backward side keeping the larger written end; a block whose forward link
// names itself is a broken chain: the error lines and -1, the flag untouched,
// and the check that meets it fails.
TEST_F(ControlBlockTest, ReleaseAndTheChainError) {
  openPool({1, -1024}, 99991);
  const int indx = 38;
  const int c1 = IACB02(indx), c2 = IACB02(indx), c3 = IACB02(indx);
  ASSERT_EQ(chainOf(indx), (std::vector<int>{c3, c2, c1}));
  entryWord(c2, 1) = 4;
  entryWord(c2, 9) = 5000;
  entryWord(c3, 9) = 100;
  EXPECT_EQ(IARL02(c2), 4);
  EXPECT_EQ(chainOf(indx), (std::vector<int>{c3, c1}));
  EXPECT_EQ(entryWord(c1, 8), c3);
  EXPECT_EQ(entryWord(c3, 9), 5000);
  EXPECT_TRUE(slotFree(c2));

  restart();
  gSAFE.IPSWMD = -1;
  gSAFE.IPSWAL = -1;
  openPool({1, -1024}, 99991);
  const int c = IACB02(indx);
  ASSERT_EQ(c, 99991);
  entryWord(c, 1) = 3;
  entryWord(c, 7) = c;
  EXPECT_EQ(IARL02(c), -1);
  EXPECT_EQ(gSAFE.IERR, 0);
  EXPECT_EQ(entryWord(c, 1), 0);
  EXPECT_EQ(entryWord(c, 8), indx);
  ICHK02(2);
  EXPECT_EQ(gSAFE.IERR, -1);
  const std::vector<std::string> expected = {
      " *** ERROR RETURN FROM IARL02 *** ERROR FLAG:  -1",
      "     Pointer error in chain of I/O packets. INDX=   99991 IPF=   99991 IPB=      38",
      " *** ERROR RETURN FROM IARL02 *** ERROR FLAG:  -1",
      "     Pointer error in chain of I/O packets. INDX=   99991 IPF=   99991 IPB=      38",
      "",
      "",
      "",
      " *** ERROR RETURN FROM ICHK02 ***",
      "     ERROR FLAG = -1"};
  EXPECT_EQ(printed(), expected);
}

// The reserve lies above the last basic buffer. When its slots are taken,
// the highest buffer leaves the pool, written back first when it holds
// changes (also while another buffer's write-behind is pending), and its
// words become slots; the pool keeps at least three buffers, and after that
// a transfer goes on as without LMASY.
TEST_F(ControlBlockTest, FullReserveTakesTheHighestBuffer) {
  openPool({1, -1024}, 4500);  // four buffers
  const BufferTables& t = gBufferTables;
  const int length = gSAFE.NWR + 5;
  ASSERT_EQ(gSAFE.numberOfBuffers, 4);
  EXPECT_EQ(t.reserveFirst, t.firstBuffer + 4 * length);
  EXPECT_EQ(t.reserveLast, 4500);
  EXPECT_GE(reserveSlots(), 10);
  // Four changed sectors of the buffered file fill the pool; the highest
  // buffer holds the last one, and the oldest waits in a write-behind.
  std::vector<int> data = ramp(4096, 7);
  gDhsParameters.LZERO = false;
  for (int s = 0; s < 4; ++s) {
    int ip = 1024 * s + 1;
    MAWS02(1, ip, 1024, data.data() + 1024 * s);
  }
  const int top = t.reserveFirst - length;
  ASSERT_EQ(bufAddr(top), 3072);
  ASSERT_GT(bufOwner(top), 0);
  ASSERT_EQ(startWriteBehind(19), 0);
  ASSERT_LT(entryWord(19, 2), 0);
  ASSERT_NE(-entryWord(19, 2), top);
  const std::vector<int> pool(Wp(t.firstBuffer), Wp(t.reserveFirst));

  gDhsParameters.LMASY = true;
  entryWord(38, 1) = 7;
  const std::vector<int> sector = ramp(1024, 500);
  const int slots = reserveSlots();
  for (int k = 0; k < slots; ++k) {
    int ipt = 1;
    MAWS02(2, ipt, 1024, sector.data());
  }
  EXPECT_EQ(static_cast<int>(chainOf(38).size()), slots);
  EXPECT_EQ(gSAFE.numberOfBuffers, 4);
  EXPECT_EQ(std::vector<int>(Wp(t.firstBuffer), Wp(t.reserveFirst)), pool);  // no buffer word touched
  int ipt = 1;
  MAWS02(2, ipt, 1024, sector.data());
  ASSERT_EQ(gSAFE.IERR, 0);
  EXPECT_EQ(gSAFE.numberOfBuffers, 3);
  EXPECT_EQ(t.reserveFirst, top);
  const int newest = entryWord(38, 7);
  EXPECT_GE(newest - 18, top);
  EXPECT_EQ(static_cast<int>(chainOf(38).size()), slots + 1);
  EXPECT_EQ(entryWord(19, 2), 0);
  // Both changed buffers reached the file before they left their places.
  const std::vector<int> onDisk = fileWords(1);
  ASSERT_GE(onDisk.size(), 4096u);
  EXPECT_TRUE(std::equal(data.begin() + 3072, data.end(), onDisk.begin() + 3072));
  EXPECT_TRUE(std::equal(data.begin(), data.begin() + 1024, onDisk.begin()));
  // The pool of three buffers still gives every word back, and its table is whole.
  std::vector<int> back(4096, -1);
  ipt = 1;
  MARS02(1, ipt, 4096, back.data());
  EXPECT_EQ(back, data);
  HCHK02();
  EXPECT_EQ(gSAFE.IERR, 0);
  EXPECT_FALSE(contains(printed(), "ERROR"));

  // Three buffers are kept: no more blocks, and the transfer checks the
  // entry's count as without LMASY.
  restart();
  gSAFE.IPSWMD = -1;
  gSAFE.IPSWAL = -1;
  openPool({1, -1024}, 4500);
  int made = 0;
  while (IACB02(38) > 0) ++made;
  EXPECT_EQ(gSAFE.numberOfBuffers, 3);
  EXPECT_EQ(made, (t.reserveLast - t.reserveFirst + 1) / 19);
  EXPECT_EQ(t.reserveFirst, t.firstBuffer + 3 * length);
  gDhsParameters.LMASY = true;
  entryWord(38, 1) = 7;
  ipt = 1;
  MAWS02(2, ipt, 1024, sector.data());
  EXPECT_EQ(gSAFE.IERR, 0);
  EXPECT_EQ(entryWord(38, 1), 0);
  EXPECT_TRUE(contains(printed(), " *** WARNING FROM MAWS02 ***"));
}

// Closing gives the blocks back: one file by MACL02, all by the closing of
// the library.
TEST_F(ControlBlockTest, ClosingFreesTheBlocks) {
  openPool({1, -1024, -1024}, 99991);
  const int a = IACB02(38), b = IACB02(57), c = IACB02(38);
  MACL02(2);
  EXPECT_EQ(gSAFE.IERR, 0);
  EXPECT_TRUE(slotFree(a));
  EXPECT_TRUE(slotFree(c));
  EXPECT_EQ(chainOf(57), std::vector<int>{b});
  CLOS02();
  EXPECT_TRUE(slotFree(b));
  EXPECT_EQ(IACB02(57), 99991);
}
