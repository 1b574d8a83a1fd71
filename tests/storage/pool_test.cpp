// Buffer pool, hashing table and word transfer on MD-files.
#include <functional>
#include <random>

#include "storage_test_support.h"

using namespace storagetest;
using namespace dhs;

namespace {

class PoolTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    installFaultyDisk();
    gSAFE.IPSWMD = -1;
    gSAFE.IPSWAL = -1;
  }
};

int sectorOwner(int indx, int addr) {
  for (int c = nextOf(indx); c != indx; c = nextOf(c)) {
    if (bufAddr(c) == addr) return bufOwner(c);
  }
  return 0;
}

bool buffered(int indx, int addr) {
  for (int c = nextOf(indx); c != indx; c = nextOf(c)) {
    if (bufAddr(c) == addr) return true;
  }
  return false;
}

long long bytesMoved(bool write, long long offset = -1) {
  long long n = 0;
  for (const auto& op : faults().log) {
    if (op.write == write && (offset < 0 || op.offset == offset)) n += op.bytes;
  }
  return n;
}

std::vector<int> ramp(int n, int start) {
  std::vector<int> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = start + i;
  return v;
}

}  // namespace

TEST_F(PoolTest, HashingTableSizeAndFreshCheck) {
  // 96 estimated buffers without an extended area: M = 289, P = 293.
  gSAFE.IPSWAL = 0;
  openPool({1}, 96 * 1032 + 222);
  EXPECT_EQ(hashSize(), 293);
  EXPECT_EQ(gSAFE.hashTablePosition, 22);
  const int buffers = gSAFE.numberOfBuffers;
  EXPECT_EQ(buffers, 95);
  HCHK02();
  const auto out = printed();
  const std::vector<std::string> tail(out.end() - 6, out.end());
  const std::vector<std::string> expected = {
      "     Hashing table size   293", "     Active entries         0", "     Previous collision     0",
      "     Collision entries      0", "     Unused entries       293", "     Free Buffers          95"};
  EXPECT_EQ(tail, expected);
  EXPECT_TRUE(contains(out, "     HASHING TABLE WITH    293 ENTRIES AT INDEX   22"));
}

TEST_F(PoolTest, ZeroFilledGapsAndTheWrittenEnd) {
  openPool({1});
  const int indx = 19;
  const std::vector<int> ten = ramp(10, 1);
  int ip = 5000;
  EXPECT_EQ(IBWT02(indx, 10, ten.data(), ip), 10);
  EXPECT_EQ(ip, 5010);
  EXPECT_EQ(entryWord(indx, 9), 5009);
  // Four zero sectors went to the file; the fifth waits changed in the pool.
  for (long long s : {0, 1024, 2048, 3072}) EXPECT_EQ(bytesMoved(true, s * 4), 4096) << s;
  EXPECT_EQ(bytesMoved(true), 4 * 4096);
  EXPECT_GT(sectorOwner(indx, 4096), 0);
  const auto disk = fileWords(1);
  ASSERT_EQ(disk.size(), 4096u);
  EXPECT_EQ(std::count(disk.begin(), disk.end(), 0), 4096);
  // Reads may end one word past the written end, not two.
  std::vector<int> back(13);
  ip = 4999;
  EXPECT_EQ(IBRD02(indx, 12, back.data(), ip), 12);
  EXPECT_EQ(back[0], 0);
  EXPECT_EQ(back[1], 1);
  EXPECT_EQ(back[10], 10);
  EXPECT_EQ(back[11], 0);
  ip = 4999;
  EXPECT_EQ(IBRD02(indx, 13, back.data(), ip), -20);
}

TEST_F(PoolTest, WithoutZeroFillNothingIsWrittenUntilFlushed) {
  gDhsParameters.LZERO = false;
  openPool({1});
  const std::vector<int> ten = ramp(10, 1);
  int ip = 5000;
  IBWT02(19, 10, ten.data(), ip);
  EXPECT_EQ(bytesMoved(true), 0);
  FLSH02(1);
  EXPECT_EQ(bytesMoved(true), 4096);
  const auto disk = fileWords(1);
  ASSERT_EQ(disk.size(), 5120u);
  EXPECT_EQ(disk[4999], 1);
  EXPECT_EQ(disk[0], 0);  // a hole reads as zeros
}

TEST_F(PoolTest, DirectReadsSeeNewerBuffers) {
  openPool({1});
  const std::vector<int> data = ramp(20000, 100);
  int ipt = 1;
  MAWS02(1, ipt, 20000, data.data());
  ASSERT_EQ(ipt, 20001);
  EXPECT_EQ(bytesMoved(true, 0), 19456 * 4);  // one direct write
  // A changed word inside the direct range, still only in the pool.
  const int changed = -7;
  ipt = 3000;
  MAWS02(1, ipt, 1, &changed);
  faults().log.clear();
  std::vector<int> back(20000);
  ipt = 1;
  MARS02(1, ipt, 20000, back.data());
  ASSERT_EQ(gSAFE.IERR, 0);
  EXPECT_EQ(ipt, 20001);
  EXPECT_EQ(bytesMoved(false, 0), 19456 * 4);
  std::vector<int> expected = data;
  expected[2999] = -7;
  EXPECT_EQ(back, expected);
}

TEST_F(PoolTest, DirectWritesDropStaleBuffersUnwritten) {
  openPool({1});
  // Sectors 1 to 19 buffered and changed; sector 0 zero-filled on the file.
  for (int s = 1; s <= 19; ++s) {
    int ipt = s * 1024 + 1;
    const int w = s;
    MAWS02(1, ipt, 1, &w);
  }
  ASSERT_TRUE(buffered(19, 1024));
  faults().log.clear();
  const std::vector<int> data = ramp(20000, 7);
  int ipt = 1;
  MAWS02(1, ipt, 20000, data.data());
  EXPECT_EQ(bytesMoved(true), 19456 * 4);  // the direct range only
  for (int s = 1; s <= 18; ++s) EXPECT_FALSE(buffered(19, s * 1024)) << s;
  EXPECT_TRUE(buffered(19, 19 * 1024));
  FLSH02(1);
  const auto disk = fileWords(1);
  ASSERT_GE(disk.size(), 20000u);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), disk.begin()));
}

TEST_F(PoolTest, CollisionsAndReclaiming) {
  openPool({1}, 20000);
  const int P = hashSize();
  const int s1 = 0, s2 = P * 1024;
  const std::vector<int> one = {11};
  int ip = s1 + 1;
  IBWT02(19, 1, one.data(), ip);
  const std::vector<int> two = {22};
  ip = s2 + 1;
  gDhsParameters.LZERO = false;
  IBWT02(19, 1, two.data(), ip);
  const int h = hashOf(19, s1);
  EXPECT_EQ(hashEntry(h), -2);
  // Reclaiming the first leaves an unnamed entry; a lookup names the other.
  int b1 = 0;
  for (int c = nextOf(19); c != 19; c = nextOf(c)) {
    if (bufAddr(c) == s1) b1 = c;
  }
  ASSERT_GT(b1, 0);
  EXPECT_EQ(IBGT02(19, 0, b1), b1);
  EXPECT_EQ(hashEntry(h), -1);
  int n = 1;
  const int b2 = IBTS02(19, s2, n);
  EXPECT_GT(b2, 0);
  EXPECT_EQ(hashEntry(h), b2);
  EXPECT_EQ(bytesMoved(true, 0), 4096);  // the changed buffer was written first
}

TEST_F(PoolTest, StealingOrderOnEqualStamps) {
  gSAFE.IPSWCD = -1;
  gSAFE.LENGT = 20000;
  std::vector<int> req = {1, 1}, units = {21, 22}, maxlen(2);
  int nwr = 1024;
  MDOP00(2, nwr, req.data(), units.data(), maxlen.data());
  int ncda = 12;
  const int cdUnits[2] = {31, 32};
  CDOP00(ncda, nwr, cdUnits);
  BUOP01();
  ASSERT_EQ(gSAFE.IERR, 0);
  // The first basic buffer (where the search starts) is kept out of the way.
  const int first = gBufferTables.firstBuffer;
  unlinkBuffer(first);
  linkMostRecent(first, cdRecord(5));
  bufStamp(first) = 1000000;
  // One buffer each for file 2, the master file and CD-array 3, all with the same stamp.
  std::vector<int> w(1, 5);
  int ip = 1;
  IBWT02(38, 1, w.data(), ip);
  const int b2 = nextOf(38);
  int elem = 1;
  SCDW00(3, elem, 9);
  const int bm = nextOf(masterEntry());
  const int bc = nextOf(cdRecord(3));
  ASSERT_GE(bm, gBufferTables.firstBuffer);
  ASSERT_GE(bc, gBufferTables.firstBuffer);
  // Take every free buffer away so that the next request must steal.
  while (nextOf(gSAFE.hashTablePosition) != gSAFE.hashTablePosition) {
    const int b = nextOf(gSAFE.hashTablePosition);
    unlinkBuffer(b);
    bufStamp(b) = 1000000;
    linkMostRecent(b, cdRecord(5));  // out of the way: their stamps are high
  }
  bufStamp(b2) = bufStamp(bm) = bufStamp(bc) = 10;
  EXPECT_EQ(IBGT02(19, 0, 0), b2);
  bufStamp(b2) = 1000000;  // in use again by file 1
  EXPECT_EQ(IBGT02(19, 0, 0), bm);
}

TEST_F(PoolTest, WriteBehindIsFinishedByTheNextRead) {
  gDhsParameters.LASY = true;
  openPool({1});
  const std::vector<int> a = ramp(10, 1), b = ramp(10, 50);
  int ip = 1;
  IBWT02(19, 10, a.data(), ip);
  EXPECT_EQ(entryWord(19, 2), 0);  // a single buffer is never parked
  ip = 2049;
  IBWT02(19, 10, b.data(), ip);
  const int parked = -entryWord(19, 2);
  ASSERT_GT(parked, 0);
  EXPECT_EQ(bufAddr(parked), 0);
  EXPECT_LT(bufBack(parked), 0);
  EXPECT_EQ(bytesMoved(true, 0), 4096);  // written behind already
  std::vector<int> back(10);
  ip = 1;
  gDhsParameters.LASY = false;
  EXPECT_EQ(IBRD02(19, 10, back.data(), ip), 10);
  EXPECT_EQ(entryWord(19, 2), 0);
  EXPECT_LT(bufOwner(parked), 0);  // clean now
  EXPECT_EQ(back, a);
}

TEST_F(PoolTest, WordTransferUnitsAndRefusals) {
  openPool({1, -1024, 1, 1});
  // Buffered file: reals at IPT 1.
  const std::vector<float> ten(10, 2.5f);
  int ipt = 1;
  MAWT02(1, ipt, 10, ten.data());
  EXPECT_EQ(ipt, 11);
  EXPECT_EQ(entryWord(19, 9), 10);
  std::vector<float> back(11);
  ipt = 1;
  MARD02(1, ipt, 10, back.data());
  EXPECT_EQ(ipt, 11);
  EXPECT_EQ(back[9], 2.5f);
  ipt = 1;
  MARD02(1, ipt, 11, back.data());
  EXPECT_EQ(gSAFE.IERR, -3);
  EXPECT_EQ(ipt, 1);
  gSAFE.IERR = 0;
  // Direct-transfer file: whole sectors from a sector boundary.
  std::vector<float> sector(1024, 1.0f);
  ipt = 1;
  MAWT02(2, ipt, 100, sector.data());
  EXPECT_EQ(ipt, 1025);
  EXPECT_EQ(entryWord(38, 9), 1024);
  ipt = 2;
  MAWT02(2, ipt, 100, sector.data());
  EXPECT_EQ(gSAFE.IERR, -5);
  gSAFE.IERR = 0;
  // Two words per real: 3 reals at IPT 4 are words 7 to 12.
  slotWord(3, 13) = 1002;
  const std::vector<float> three = {1, 2, 3};
  ipt = 4;
  MAWT02(3, ipt, 3, reinterpret_cast<const float*>(ramp(6, 70).data()));
  EXPECT_EQ(ipt, 7);
  EXPECT_EQ(entryWord(57, 9), 12);
  // Read-only and reserved entries.
  slotWord(4, 15) = -slotWord(4, 15);
  ipt = 1;
  MAWT02(4, ipt, 3, three.data());
  EXPECT_EQ(gSAFE.IERR, -219);
  gSAFE.IERR = 0;
  MAWS02(4, ipt, 3, reinterpret_cast<const int*>(three.data()));
  EXPECT_EQ(gSAFE.IERR, -219);
  gSAFE.IERR = 0;
  slotWord(4, 15) = 0;
  MAWT02(4, ipt, 3, three.data());
  EXPECT_EQ(gSAFE.IERR, -218);
  // After a failure nothing moves.
  std::vector<float> untouched(3, 9.0f);
  ipt = 1;
  MARD02(1, ipt, 3, untouched.data());
  EXPECT_EQ(untouched[0], 9.0f);
  // NW 0 leaves the pointer and the flag alone.
  gSAFE.IERR = 0;
  ipt = 77;
  MAWT02(1, ipt, 0, ten.data());
  EXPECT_EQ(ipt, 77);
  EXPECT_EQ(gSAFE.IERR, 0);
  // FLSH02 takes the file number modulo 2^30.
  faults().log.clear();
  ipt = 1;
  MAWS02(3, ipt, 1, reinterpret_cast<const int*>(three.data()));
  FLSH02((1 << 30) + 3);
  EXPECT_EQ(gSAFE.IERR, 0);
  EXPECT_EQ(bytesMoved(true, 0), 4096);
  const auto out = printed();
  EXPECT_TRUE(contains(out, "     Attempt to read outside written data."));
  EXPECT_TRUE(contains(out, "     Pointer is not a sector boundary on direct transfer."));
  EXPECT_TRUE(contains(out, "     File is protected against writing. IFILE=   4"));
  EXPECT_TRUE(contains(out, "     File is not open. IFILE   4"));
}

// The switch LMASY is kept and read back. Transfers are synchronous in this
// library, so without a transfer left pending by a failure no control block
// is taken: the same script of transfers on a buffered and a
// direct-transfer file gives the same words, pointers, statuses, lines and
// file bytes with the switch set as without it.
TEST_F(PoolTest, AsynchronousSwitchChangesNoTransfer) {
  struct Outcome {
    std::vector<int> flags, pointers, words;
    std::vector<std::string> lines;
    std::vector<int> file1, file2;
  };
  auto script = [&](int lmasy) {
    restart();
    installFaultyDisk();
    gSAFE.IPSWMD = 0;
    gSAFE.IPSWAL = -1;
    int v = lmasy;
    IDHS00("LMASY", v, 1);
    v = -1;
    IDHS00("LMASY", v, 2);
    EXPECT_EQ(v, lmasy);
    openPool({1, -1024});
    Outcome o;
    auto note = [&](int ipt) {
      o.flags.push_back(gSAFE.IERR);
      o.pointers.push_back(ipt);
      gSAFE.IERR = 0;
    };
    const std::vector<int> data = ramp(6144, 11);  // whole sectors for the direct file
    for (int f = 1; f <= 2; ++f) {
      int ipt = 1;
      MAWS02(f, ipt, 3000, data.data());
      note(ipt);
      ipt = 2049;
      MAWS02(f, ipt, 2000, data.data() + 3000);
      note(ipt);
      ipt = 3;  // not a sector boundary for the direct file
      MAWS02(f, ipt, 10, data.data());
      note(ipt);
      std::vector<int> back(4049, -1);
      ipt = 1;
      MARS02(f, ipt, 4048, back.data());
      note(ipt);
      o.words.insert(o.words.end(), back.begin(), back.end());
      ipt = 1;
      MARS02(f, ipt, 6000, back.data());  // beyond the written words
      note(ipt);
      ICHK02(f);
      note(0);
      FLSH02(f);
      note(0);
    }
    o.file1 = fileWords(1);
    o.file2 = fileWords(2);
    o.lines = printed();
    return o;
  };
  const Outcome off = script(0), on = script(1);
  EXPECT_EQ(on.flags, off.flags);
  EXPECT_EQ(on.pointers, off.pointers);
  EXPECT_EQ(on.words, off.words);
  EXPECT_EQ(on.lines, off.lines);
  EXPECT_EQ(on.file1, off.file1);
  EXPECT_EQ(on.file2, off.file2);
  // The script meets refusals on both files, so statuses are compared too.
  EXPECT_NE(std::find(off.flags.begin(), off.flags.end(), -5), off.flags.end());
  EXPECT_NE(std::find(off.flags.begin(), off.flags.end(), -3), off.flags.end());
  EXPECT_FALSE(off.file2.empty());
}

TEST_F(PoolTest, FailedWritesKeepTheChangedBuffer) {
  openPool({1, 1}, 4500);  // a pool of four buffers
  ASSERT_EQ(gSAFE.numberOfBuffers, 4);
  gDhsParameters.LZERO = false;
  const std::vector<int> w = ramp(4, 1);
  for (int s = 0; s < 4; ++s) {
    int ip = s * 1024 + 1;
    IBWT02(19, 4, w.data(), ip);
  }
  // The next buffer must evict a changed one: the disk is full.
  faults().writeBudget = 0;
  const int victim = prevOf(19);
  ASSERT_GT(bufOwner(victim), 0);
  int ipt = 1;
  MAWS02(2, ipt, 4, w.data());
  EXPECT_EQ(gSAFE.IERR, -7);
  EXPECT_GT(bufOwner(victim), 0);
  EXPECT_EQ(hashEntry(hashOf(19, bufAddr(victim))), victim);
  // The flag stays until the library is opened again.
  faults().writeBudget = -1;
  MAWS02(2, ipt, 4, w.data());
  EXPECT_EQ(gSAFE.IERR, -7);
  EXPECT_EQ(entryWord(38, 9), 0);
  // I/O errors of a direct read and of a flush.
  gSAFE.IERR = 0;
  faults().readErrno = EIO;
  std::vector<int> big(20480);
  gDhsParameters.DIRTRA = 1024;
  ipt = 1;
  MAWS02(2, ipt, 2048, big.data());
  ipt = 1;
  faults().log.clear();
  FLSH02(1);
  EXPECT_EQ(gSAFE.IERR, 0);
  ipt = 1;
  MARS02(2, ipt, 2048, big.data());
  EXPECT_EQ(gSAFE.IERR, -1);
  faults().readErrno = 0;
  gSAFE.IERR = 0;
  faults().failFsync = true;
  FLSH02(1);
  EXPECT_EQ(gSAFE.IERR, -2);
}

// Randomized model test: the library against one vector per file.
TEST_F(PoolTest, RandomTransfersMatchAReference) {
  std::mt19937 rng(20261217);
  const int rounds = 4;
  int current = 0;  // reads MARD02_current answered
  for (int round = 0; round < rounds; ++round) {
    reset_storage_state();
    installFaultyDisk();
    gSAFE.IPSWMD = -1;
    gSAFE.IPSWAL = -1;
    const int nfiles = 2 + static_cast<int>(rng() % 2);
    gDhsParameters.DIRTRA = std::vector<int>{-1, 0, 1024, 3000, 16000}[rng() % 5];
    gDhsParameters.LZERO = rng() % 2 == 0;
    gDhsParameters.LASY = rng() % 2 == 0;
    openPool(std::vector<int>(static_cast<size_t>(nfiles), 1), 4400 + static_cast<int>(rng() % 1200));
    ASSERT_GE(gSAFE.numberOfBuffers, 3);
    ASSERT_LE(gSAFE.numberOfBuffers, 5);
    std::vector<std::vector<int>> ref(static_cast<size_t>(nfiles));
    std::vector<int> buf;
    for (int step = 0; step < 300; ++step) {
      const int f = 1 + static_cast<int>(rng() % nfiles);
      auto& r = ref[static_cast<size_t>(f - 1)];
      const int op = static_cast<int>(rng() % 10);
      const int n = 1 + static_cast<int>(rng() % (rng() % 4 == 0 ? 40000 : 2000));
      if (op < 4) {
        const int start = 1 + static_cast<int>(rng() % 120000);
        buf.resize(static_cast<size_t>(n));
        for (auto& x : buf) x = static_cast<int>(rng());
        int ipt = start;
        if (op % 2 == 0) MAWS02(f, ipt, n, buf.data());
        else MAWT02(f, ipt, n, reinterpret_cast<const float*>(buf.data()));
        ASSERT_EQ(gSAFE.IERR, 0) << "step " << step;
        ASSERT_EQ(ipt, start + n);
        if (r.size() < static_cast<size_t>(start - 1 + n)) r.resize(static_cast<size_t>(start - 1 + n), 0);
        std::copy(buf.begin(), buf.end(), r.begin() + (start - 1));
      } else if (op < 8) {
        if (r.empty()) continue;
        const int start = 1 + static_cast<int>(rng() % r.size());
        const int m = std::min<int>(n, static_cast<int>(r.size()) - start + 1);
        buf.assign(static_cast<size_t>(m), 0);
        if (op % 2 == 1) {
          // The read past the pool gives the same words and leaves the pool,
          // its order and its stamps as they were.
          const std::vector<int> pool(gSAFE.workArea, gSAFE.workArea + gSAFE.LENGT);
          const int stamp = gBufferTables.useCounter;
          buf.assign(static_cast<size_t>(m), 0x7f7f7f7f);
          if (MARD02_current(f, start, m, reinterpret_cast<float*>(buf.data()))) {
            ++current;
            ASSERT_TRUE(std::equal(buf.begin(), buf.end(), r.begin() + (start - 1))) << "step " << step;
          }
          ASSERT_TRUE(std::equal(pool.begin(), pool.end(), gSAFE.workArea)) << "step " << step;
          ASSERT_EQ(gBufferTables.useCounter, stamp);
          ASSERT_EQ(gSAFE.IERR, 0);
        }
        int ipt = start;
        if (op % 2 == 0) MARS02(f, ipt, m, buf.data());
        else MARD02(f, ipt, m, reinterpret_cast<float*>(buf.data()));
        ASSERT_EQ(gSAFE.IERR, 0) << "step " << step;
        ASSERT_TRUE(std::equal(buf.begin(), buf.end(), r.begin() + (start - 1))) << "step " << step;
      } else if (op == 8) {
        FLSH02(f);
        ASSERT_EQ(gSAFE.IERR, 0);
        const auto disk = fileWords(f);
        ASSERT_GE(disk.size(), r.size());
        ASSERT_TRUE(std::equal(r.begin(), r.end(), disk.begin())) << "step " << step;
      } else {
        HCHK02();
        ASSERT_EQ(gSAFE.IERR, 0);
      }
    }
  }
  EXPECT_GT(current, 50);
  EXPECT_FALSE(contains(printed(), "ERROR"));
}

// Where the read past the pool cannot answer alone it says so and leaves
// the read to MARD02.
TEST_F(PoolTest, ReadPastThePoolRefusesWhatMard02MustDo) {
  openPool({1, -1024, 1}, 6000);  // a pool of a few buffers
  ASSERT_LE(gSAFE.numberOfBuffers, 5);
  std::vector<float> words(8000);
  for (size_t k = 0; k < words.size(); ++k) words[k] = static_cast<float>(k) + 0.5f;
  int ipt = 1;
  MAWT02(1, ipt, 8000, words.data());
  ipt = 1;
  MAWT02(2, ipt, 1024, words.data());
  FLSH02(1);
  std::vector<float> back(8000);
  ASSERT_TRUE(MARD02_current(1, 1, 8000, back.data()));  // pool and disk
  EXPECT_EQ(back, words);
  struct Case {
    const char* what;
    int file, ipt, nw;
    void (*set)();
  };
  const Case cases[] = {
      {"past the words written", 1, 7000, 1002, [] {}},
      {"direct-transfer file", 2, 1, 10, [] {}},
      {"file out of range", 4, 1, 10, [] {}},
      {"no words", 1, 1, 0, [] {}},
      {"failed library", 1, 1, 10, [] { gSAFE.IERR = -1; }},
      {"transfer trace", 1, 1, 10, [] { gSAFE.IPSWMD = 1; }},
      {"pool trace", 1, 1, 10, [] { gSAFE.IPSWCD = -3; }},
      {"failing disk", 1, 1, 8000, [] { faults().readErrno = EIO; }},
  };
  installFaultyDisk();
  for (const Case& c : cases) {
    c.set();
    EXPECT_FALSE(MARD02_current(c.file, c.ipt, c.nw, back.data())) << c.what;
    gSAFE.IERR = 0;
    gSAFE.IPSWMD = gSAFE.IPSWCD = 0;
    faults().readErrno = 0;
  }
  // Sectors the pool holds need no disk.
  faults().readErrno = EIO;
  std::fill(back.begin(), back.end(), 0.0f);
  ipt = 1;
  MAWT02(1, ipt, 1024, words.data());
  ASSERT_TRUE(MARD02_current(1, 1, 1024, back.data()));
  EXPECT_TRUE(std::equal(words.begin(), words.begin() + 1024, back.begin()));
  faults().readErrno = 0;
}

// The transfer trace: every value of a row ends in the column where its
// heading ends, the heading repeats before every 25th row after the first,
// and above level 3 the owner's buffers follow, indented by 61 blanks.
TEST_F(PoolTest, TraceRowsLineUpUnderTheirHeadings) {
  openPool({1});
  const std::string heading =
      " TEXT OP UNIT INDX    N      IP   IA    LAD     IST       MRC     L       IRD    ISKR    IBUF NBUF   IACCL LADASY";
  // Column where each heading word ends (1-based), for the 13 values of a row.
  std::vector<size_t> ends;
  for (size_t i = 0; i < heading.size(); ++i) {
    if (heading[i] != ' ' && (i + 1 == heading.size() || heading[i + 1] == ' ')) ends.push_back(i + 1);
  }
  ASSERT_EQ(ends.size(), 17u);
  gSAFE.IPSWMD = 3;
  const std::vector<int> ten = ramp(10, 1);
  int ip = 3;
  IBWT02(19, 10, ten.data(), ip);
  const int mru = entryWord(19, 8), lru = entryWord(19, 7), indu = entryWord(19, 6);
  gSAFE.IPSWMD = -1;
  const auto out = printed();
  ASSERT_GE(out.size(), 3u);
  EXPECT_EQ(out[0], heading);
  // Row fields cut at the heading's ends: text, OP, UNIT, INDX, N, IP, IA, LAD, IST, MRC, L, IRD, ISKR.
  auto fields = [&](const std::string& row) {
    std::vector<std::string> f;
    size_t from = 0;
    for (size_t k = 0; k < 13; ++k) {
      f.push_back(row.substr(from, ends[k] - from));
      from = ends[k];
    }
    EXPECT_EQ(row.size(), ends[12]) << row;
    return f;
  };
  auto value = [](const std::string& field) {
    EXPECT_NE(field.back(), ' ') << "'" << field << "' is not right-aligned";
    return std::stoi(field);
  };
  // Entry event, then the copy into the new buffer (a sector read first: none, beyond the end).
  const auto entry = fields(out[1]);
  EXPECT_EQ(entry[0], " IBWT");
  const std::vector<int> expectedEntry = {0, indu, 19, 10, 2, 0, 0, 0};
  for (size_t k = 0; k < expectedEntry.size(); ++k) EXPECT_EQ(value(entry[k + 1]), expectedEntry[k]) << k;
  const auto copy = fields(out.back());
  EXPECT_EQ(copy[0], " IBWT");
  EXPECT_EQ(value(copy[1]), 1);
  EXPECT_EQ(value(copy[4]), 10);
  EXPECT_EQ(value(copy[7]), mru);
  EXPECT_EQ(value(copy[10]), lru);
  EXPECT_EQ(value(copy[11]), mru);
  EXPECT_EQ(value(copy[12]), 0);
}

TEST_F(PoolTest, TraceHeadingRepeatsAndBufferRowsFollowAboveLevelThree) {
  openPool({1});
  const std::string heading =
      " TEXT OP UNIT INDX    N      IP   IA    LAD     IST       MRC     L       IRD    ISKR    IBUF NBUF   IACCL LADASY";
  gSAFE.IPSWMD = 3;
  const int one = 5;
  for (int k = 0; k < 30; ++k) {  // an entry and a copy row each: 60 rows
    int ip = 1 + k;
    IBWT02(19, 1, &one, ip);
  }
  gSAFE.IPSWMD = 4;
  int ip = 1;
  int back = 0;
  IBRD02(19, 1, &back, ip);
  gSAFE.IPSWMD = -1;
  const auto out = printed();
  std::vector<size_t> at;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == heading) at.push_back(i);
  }
  ASSERT_EQ(at.size(), 3u);  // before rows 1, 26 and 51; the read adds rows 61 and 62
  EXPECT_EQ(at[1] - at[0], 26u);
  EXPECT_EQ(at[2] - at[1], 26u);
  // The read's rows are each followed by the one buffer of the chain.
  const int b = entryWord(19, 8);
  const std::string last = out.back();
  ASSERT_GT(last.size(), 61u);
  EXPECT_EQ(last.substr(0, 61), std::string(61, ' '));
  // I8 buffer, I8 back link, I8 next link, I5 record address, I8 owner word, I8 use stamp.
  EXPECT_EQ(std::stoi(last.substr(61, 8)), b);
  EXPECT_EQ(std::stoi(last.substr(61 + 24, 5)), 0);
  EXPECT_EQ(std::stoi(last.substr(61 + 29, 8)), 19);  // changed: owner word +INDX
  EXPECT_EQ(last.size(), 61u + 45u);
}

// A reader that keeps words of one MD-file keeps them while that file's
// change count stands: a write to another file leaves it, a write to the
// file, a closing and a reset of the library move it.
TEST_F(PoolTest, ChangeCountsAreKeptPerFile) {
  openPool({1, 1, 1});
  const std::vector<int> words = ramp(300, 7);
  auto write = [&](int f) {
    int ipt = 1;
    MAWS02(f, ipt, 300, words.data());
    ASSERT_EQ(gSAFE.IERR, 0);
  };
  write(1);
  write(2);
  const unsigned long long one = md_change_count(1), two = md_change_count(2);
  write(2);
  write(3);
  int ipt = 1;
  MAWT02(3, ipt, 10, reinterpret_cast<const float*>(words.data()));
  EXPECT_EQ(md_change_count(1), one);
  EXPECT_GT(md_change_count(2), two);
  const unsigned long long three = md_change_count(3);
  write(1);
  EXPECT_GT(md_change_count(1), one);
  EXPECT_EQ(md_change_count(3), three);
  // A file beyond those counted apart changes with every write.
  const unsigned long long far = md_change_count(1000);
  write(2);
  EXPECT_GT(md_change_count(1000), far);

  const unsigned long long before[3] = {md_change_count(1), md_change_count(2), md_change_count(3)};
  MACL02(2);
  for (int f = 1; f <= 3; ++f) EXPECT_GT(md_change_count(f), before[f - 1]) << f;
  const unsigned long long closed = md_change_count(1);
  reset_storage_state();
  EXPECT_GT(md_change_count(1), closed);
}

namespace {

// What a series of transfers left behind: after each step the whole work
// area (buffers with their sectors, owners, stamps and chains, the hashing
// table, the channel records), the use counter and the error flag; the
// words of each read; the writes in their order; the files; the printed lines.
struct Outcome {
  std::vector<std::vector<int>> work;
  std::vector<int> counters, flags;
  std::vector<std::vector<int>> reads;
  std::vector<std::pair<long long, long long>> writes;
  std::vector<std::vector<int>> files;
  std::string printed;
  int vectoredReads = 0;  // preadv calls
  int singleReads = 0;    // pread calls that moved words
};

// The transfers of a case, each step recorded.
struct Steps {
  Outcome& out;
  void snap() {
    out.work.emplace_back(gSAFE.workArea, gSAFE.workArea + gSAFE.LENGT);
    out.counters.push_back(gBufferTables.useCounter);
    out.flags.push_back(gSAFE.IERR);
  }
  void write(int f, int ipt, const std::vector<int>& w) {
    MAWS02(f, ipt, static_cast<int>(w.size()), w.data());
    snap();
  }
  std::vector<int> read(int f, int ipt, int n) {
    std::vector<int> back(static_cast<size_t>(n), 0x5a5a5a5a);
    MARS02(f, ipt, n, back.data());
    out.reads.push_back(back);
    snap();
    return back;
  }
};

class VectoredReadTest : public PoolTest {
 protected:
  // Runs the case from a fresh library reading runs of missing sectors
  // with one vectored read (or one sector at a time).
  Outcome run(bool vectored, const std::function<void(Steps&)>& body) {
    restart();
    installFaultyDisk();
    gSAFE.IPSWMD = -1;
    gSAFE.IPSWAL = -1;
    gVectoredSectorReads = vectored;
    Outcome out;
    Steps steps{out};
    body(steps);
    for (const auto& op : faults().log) {
      if (op.write) out.writes.emplace_back(op.offset, op.bytes);
    }
    out.vectoredReads = faults().vectoredCalls;
    for (const auto& op : faults().log) out.singleReads += !op.write && !op.vectored ? 1 : 0;
    for (int f = 1; f <= gSAFE.NMDF; ++f) out.files.push_back(fileWords(f));
    out.printed = printedText();
    return out;
  }
  // A file of sectors 0-3 (ramp from 1) written straight to disk, so
  // that the pool holds none of them.
  static void writeFourSectorsDirectly(Steps& s) {
    gDhsParameters.DIRTRA = 1024;
    openPool({1});
    s.write(1, 1, ramp(4096, 1));
    gDhsParameters.DIRTRA = 16000;
  }
  // The case both ways; the vectored way must leave everything as the
  // other does.
  Outcome both(const std::function<void(Steps&)>& body) {
    const Outcome single = run(false, body);
    const Outcome vectored = run(true, body);
    EXPECT_EQ(single.vectoredReads, 0);
    EXPECT_TRUE(vectored.reads == single.reads);
    EXPECT_EQ(vectored.counters, single.counters);
    EXPECT_EQ(vectored.flags, single.flags);
    EXPECT_TRUE(vectored.writes == single.writes);
    EXPECT_TRUE(vectored.files == single.files);
    EXPECT_EQ(vectored.printed, single.printed);
    EXPECT_EQ(vectored.work.size(), single.work.size());
    for (size_t k = 0; k < std::min(vectored.work.size(), single.work.size()); ++k) {
      if (vectored.work[k] != single.work[k]) {
        ADD_FAILURE() << "work area differs after step " << k;
        break;
      }
    }
    return vectored;
  }
};

}  // namespace

// Sectors the pool does not hold come in with one vectored read, into the
// buffers the reading of one sector at a time takes, in its order: the
// pool (buffers, owners, addresses, stamps, chains, hashing table) and the
// words read are the same. The file was written directly so that no sector
// of it is in the pool; the read stops at the sector the pool holds.
TEST_F(VectoredReadTest, MissingSectorsComeInOneReadAndLeaveThePoolAsBefore) {
  const Outcome o = both([](Steps& s) {
    gDhsParameters.DIRTRA = 1024;
    openPool({1});
    s.write(1, 1, ramp(8192, 1));  // eight sectors, straight to the file
    gDhsParameters.DIRTRA = 16000;
    s.write(1, 5000, {-5});        // sector 4 changed in the pool
    faults().log.clear();
    const std::vector<int> back = s.read(1, 100, 6000);  // sectors 0-3, 4 pooled, 5 alone
    std::vector<int> expected = ramp(6000, 100);
    expected[4900] = -5;
    EXPECT_EQ(back, expected);
  });
  EXPECT_EQ(o.vectoredReads, 1);
  EXPECT_EQ(o.singleReads, 1);
}

// Words past the file's end read as IZERO, as they do one sector at a time:
// the vectored read is cut at the words the file holds, or not made when
// the whole run lies past them.
TEST_F(VectoredReadTest, ReadsPastTheWrittenEnd) {
  const Outcome o = both([](Steps& s) {
    gDhsParameters.LZERO = false;
    gDhsParameters.IZERO = -99;
    gDhsParameters.DIRTRA = 1024;
    openPool({1});
    s.write(1, 1, ramp(2048, 1));  // the file holds two sectors
    gDhsParameters.DIRTRA = 16000;
    s.write(1, 7001, ramp(10, 5000));  // sector 6 only in the pool
    // Sectors 3 to 5, all past the file's end: no read at all.
    faults().log.clear();
    EXPECT_EQ(s.read(1, 3073, 3072), std::vector<int>(3072, -99));
    EXPECT_EQ(faults().log.size(), 0u);
    // Sectors 0 to 2 in one read cut at the file's end.
    const std::vector<int> back = s.read(1, 1, 7010);
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + 2048, ramp(2048, 1).begin()));
    EXPECT_EQ(std::count(back.begin() + 2048, back.begin() + 7000, -99), 4952);
    EXPECT_EQ(std::vector<int>(back.begin() + 7000, back.end()), ramp(10, 5000));
    EXPECT_EQ(faults().log.size(), gVectoredSectorReads ? 1u : 2u);
    EXPECT_EQ(bytesMoved(false), 2048 * 4);
  });
  EXPECT_EQ(o.vectoredReads, 1);
}

// A changed buffer that must be written before the next sector's buffer is
// taken, past the words the file holds, moves the file's end: the sectors
// before it are read first, past the old end (IZERO), the ones after it
// within the new end (a hole, zeros), as one sector at a time does.
TEST_F(VectoredReadTest, AWriteMovingTheEndComesBetweenTheReads) {
  both([](Steps& s) {
    gDhsParameters.LZERO = false;
    gDhsParameters.IZERO = -99;
    gDhsParameters.DIRTRA = 1024;
    openPool({1, 1}, 4500);  // four buffers
    ASSERT_EQ(gSAFE.numberOfBuffers, 4);
    s.write(1, 1, ramp(2048, 1));  // the file holds sectors 0 and 1
    gDhsParameters.DIRTRA = 16000;
    s.read(1, 1, 1);        // sector 0, the oldest
    s.write(1, 8193, {5});  // sector 8 changed, next oldest
    s.read(1, 1025, 1);     // sector 1
    s.write(2, 1, {6});     // the last free buffer
    const std::vector<int> back = s.read(1, 2049, 3072);  // sectors 2 to 4
    EXPECT_EQ(std::count(back.begin(), back.begin() + 1024, -99), 1024);
    EXPECT_EQ(std::count(back.begin() + 1024, back.end(), 0), 2048);
  });
}

// A vectored read that fails, or moves fewer words than asked at a time,
// ends as the reading of one sector at a time does: the same words, or
// the same failure with the same lines.
TEST_F(VectoredReadTest, FailingAndShortVectoredReads) {
  struct Case {
    const char* what;
    void (*set)();
    int vectored;  // preadv calls that reached the faults
  };
  const Case cases[] = {
      {"only preadv fails", [] { faults().readvErrno = EIO; }, 1},
      {"short transfers", [] { faults().maxChunk = 1000; }, 17},
      {"interrupted calls", [] { faults().interruptEvery = 2; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = both([&](Steps& s) {
      writeFourSectorsDirectly(s);
      c.set();
      EXPECT_EQ(s.read(1, 1, 4096), ramp(4096, 1));
    });
    EXPECT_EQ(o.vectoredReads, c.vectored);
    EXPECT_EQ(o.printed.find("ERROR"), std::string::npos);
  }
  // A disk that fails every read: the first sector's read reports, and the
  // buffers taken for the sectors after it go back to the free ones.
  const Outcome single = run(false, [](Steps& s) {
    writeFourSectorsDirectly(s);
    faults().readErrno = EIO;
    s.read(1, 1, 4096);
  });
  const Outcome vectored = run(true, [](Steps& s) {
    writeFourSectorsDirectly(s);
    faults().readErrno = EIO;
    s.read(1, 1, 4096);
    EXPECT_TRUE(buffered(19, 0));
    for (int sector : {1024, 2048, 3072}) EXPECT_FALSE(buffered(19, sector)) << sector;
    faults().readErrno = 0;
    gSAFE.IERR = 0;
    HCHK02();
    EXPECT_EQ(gSAFE.IERR, 0);
  });
  EXPECT_EQ(vectored.vectoredReads, 1);
  EXPECT_LT(vectored.flags.back(), 0);
  EXPECT_EQ(vectored.flags.back(), single.flags.back());
  EXPECT_NE(single.printed.find("ERROR RETURN FROM IBRD02"), std::string::npos);
  EXPECT_EQ(vectored.printed.substr(0, single.printed.size()), single.printed);
}

// Random transfers on a small pool whose buffers are stolen, written back
// and parked for write-behind: every step leaves the library as the
// reading of one sector at a time does.
TEST_F(VectoredReadTest, RandomTransfersLeaveTheSameState) {
  int vectoredReads = 0;
  for (unsigned seed : {11u, 12u, 13u, 14u}) {
    SCOPED_TRACE(seed);
    const Outcome o = both([seed](Steps& s) {
      std::mt19937 rng(seed);
      gDhsParameters.DIRTRA = std::vector<int>{-1, 3000, 16000, 16000}[seed % 4];
      gDhsParameters.LZERO = seed % 2 == 0;
      gDhsParameters.LASY = seed % 3 == 0;
      gDhsParameters.IZERO = seed % 2 == 0 ? 0 : -7;
      openPool({1, 1, 1}, 8000 + static_cast<int>(rng() % 4000));
      for (int step = 0; step < 200; ++step) {
        const int f = 1 + static_cast<int>(rng() % 3);
        const int mrc = entryWord(19 * f, 9);
        const int n = 1 + static_cast<int>(rng() % (rng() % 3 == 0 ? 20000 : 5000));
        const int op = static_cast<int>(rng() % 10);
        if (op < 4 || mrc == 0) {
          std::vector<int> w(static_cast<size_t>(n));
          for (auto& x : w) x = static_cast<int>(rng());
          s.write(f, 1 + static_cast<int>(rng() % 60000), w);
        } else if (op < 9) {
          const int start = 1 + static_cast<int>(rng() % mrc);
          s.read(f, start, std::min(n, mrc - start + 1));
        } else {
          FLSH02(f);
          s.snap();
        }
        if (gSAFE.IERR != 0) break;
      }
      EXPECT_EQ(gSAFE.IERR, 0);
    });
    vectoredReads += o.vectoredReads;
  }
  EXPECT_GT(vectoredReads, 50);
}
