// The save files: blocks, records, marks and the record search.
#include <random>

#include "storage_test_support.h"

using namespace storagetest;
using namespace dhs;

namespace {

// Opens the library with MD-files 1-2, 20 CD-arrays and two save files of
// 64-word blocks: 1 direct access (negative unit), 2 sequential.
void openWithSaveFiles(int trace = -1) {
  gSAFE.IPSWCD = gSAFE.IPSWMD = gSAFE.IPSWAL = gSAFE.IPSWSA = trace;
  int ncda = 20, nsf = 2, nwr = 0;
  int mnwsr[2] = {64, 64};
  const int mnws[2] = {1, 1}, mcdfu[2] = {8, 9}, mmdfu[2] = {10, 11}, msfu[2] = {-41, 42};
  OPEN00(ncda, 2, nsf, nwr, mnwsr, mnws, mcdfu, mmdfu, msfu);
}

void saveRecord(int f, int m1, int m2, const std::vector<int>& mask, const std::vector<int>& data) {
  SADM04(f);
  const int mark[2] = {m1, m2};
  SCON04(mark, static_cast<int>(mask.size()), mask.data());
  int ip = 0;
  if (!data.empty()) STOR04(static_cast<int>(data.size()), 0, ip, data.data(), 0);
  SDUM04();
  SDUM04();
  TPMB04(f);
}

// Block types, numbers and counts of the whole file from its start.
std::vector<std::array<int, 3>> blocks(int f) {
  std::vector<std::array<int, 3>> r;
  const int keep = slotWord(gSAFE.NMDF + f, 10);
  TPRW04(f);
  std::vector<int> b(64);
  while (gSAFE.IERR >= 0) {
    if (TPRD04(f, b.data()) < 0) break;
    r.push_back({b[0], b[1], b[2]});
    if (r.size() >= 2 && r[r.size() - 1][0] == 0 && r[r.size() - 2][0] == 0) break;
  }
  gSAFE.IERR = 0;
  if (keep >= 0) {
    slotWord(gSAFE.NMDF + f, 10) = keep;
  } else {
    TPRW04(f);
  }
  return r;
}

class SaveFileTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    installFaultyDisk();
  }
};

std::vector<int> ramp(int n, int start) {
  std::vector<int> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = start + i;
  return v;
}

}  // namespace

TEST_F(SaveFileTest, RecordsOfBlocksOnBothKinds) {
  openWithSaveFiles();
  ASSERT_EQ(gSAFE.IERR, 0);
  for (int f = 1; f <= 2; ++f) {
    SCOPED_TRACE(f);
    saveRecord(f, 7, 8, {3}, ramp(100, 1));
    ASSERT_EQ(gSAFE.IERR, 0);
    if (f == 1) {
      EXPECT_EQ(slotWord(gSAFE.NMDF + 1, 10), 4 * 64);  // on the last end marker
    }
    const auto b = blocks(f);
    const std::vector<std::array<int, 3>> expected = {{1, 7, 8}, {2, 1, 61}, {2, 2, 39}, {0, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(b, expected);
    // Loading: 60 words, 40 words, then one more is refused.
    SADM04(f);
    TPRW04(f);
    int icon = 0, mark[2] = {};
    LCON04(icon, mark);
    EXPECT_EQ(icon, 0);
    EXPECT_EQ(mark[0], 7);
    EXPECT_EQ(gSaveRecordControl.NMASK, 1);
    std::vector<int> a(60), c(40);
    int ip = 0;
    LOAD04(60, 0, ip, a.data(), 0);
    LOAD04(40, 0, ip, c.data(), 0);
    EXPECT_EQ(a, ramp(60, 1));
    EXPECT_EQ(c, ramp(40, 61));
    int one = 0;
    LOAD04(1, 0, ip, &one, 0);
    EXPECT_EQ(gSAFE.IERR, -3);
    gSAFE.IERR = 0;
  }
}

TEST_F(SaveFileTest, FullBlocksEmptyRecordsAndTheSearch) {
  openWithSaveFiles();
  for (int f = 1; f <= 2; ++f) {
    SCOPED_TRACE(f);
    saveRecord(f, 1, 1, {1}, ramp(61, 5));
    saveRecord(f, 2, 2, {1, 2}, {});
    const auto b = blocks(f);
    const std::vector<std::array<int, 3>> expected = {{1, 1, 1}, {2, 1, 61}, {0, 0, 0}, {1, 2, 2},
                                                      {0, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(b, expected);
    SADM04(f);
    TPRW04(f);
    int icon = 0, mark[2] = {};
    LCON04(icon, mark);
    EXPECT_EQ(icon, 0);
    icon = 1;  // skip the rest of the first record
    LCON04(icon, mark);
    EXPECT_EQ(icon, 0);
    EXPECT_EQ(mark[0], 2);
    icon = 0;
    LCON04(icon, mark);
    EXPECT_EQ(icon, 1);
    TPMB04(f);
    EXPECT_EQ(gSAFE.IERR, 0);
  }
}

TEST_F(SaveFileTest, StrayBlocksBadMasksAndTheEndOfWrittenData) {
  openWithSaveFiles();
  // Direct file: a record without its end markers, then nothing.
  SADM04(1);
  const int mark[2] = {4, 4};
  const int mask[1] = {1};
  SCON04(mark, 1, mask);
  int ip = 0;
  const auto data = ramp(10, 1);
  STOR04(10, 0, ip, data.data(), 0);
  CLOS04();
  SADM04(1);
  TPRW04(1);
  int icon = 0, m[2] = {};
  LCON04(icon, m);
  EXPECT_EQ(icon, 0);
  icon = 0;  // the data block is met as a stray block, then the written end
  LCON04(icon, m);
  EXPECT_EQ(icon, -1);
  EXPECT_EQ(gSAFE.IERR, 0);
  // Sequential file: a bad mask (skipped with its data), then a good record.
  std::vector<int> block(64, 0);
  block[0] = 1;
  block[3] = 101;
  SADM04(2);
  TPWT04(2, block.data());
  block = std::vector<int>(64, 0);
  block[0] = 2;
  block[1] = 1;
  block[2] = 5;
  TPWT04(2, block.data());
  block[0] = 0;
  TPWT04(2, block.data());
  block[0] = 9;  // an unknown type
  TPWT04(2, block.data());
  saveRecord(2, 6, 6, {1}, ramp(3, 1));
  SADM04(2);
  TPRW04(2);
  icon = 0;
  LCON04(icon, m);
  EXPECT_EQ(icon, -3);
  EXPECT_EQ(m[0], 6);
  const auto out = printed();
  EXPECT_TRUE(contains(out, "     ERROR INTERPRETED AS END OF SAVE FILE"));
  EXPECT_TRUE(contains(out, "     ERROR FLAG = -4"));
  EXPECT_TRUE(contains(out, "     ERROR FLAG = -2"));
  EXPECT_TRUE(contains(out, "     ERROR FLAG = -3"));
}

TEST_F(SaveFileTest, OpeningChecksAndASaveFileTooSmall) {
  gSAFE.IPSWSA = 0;
  gSAFE.IPSWCD = gSAFE.IPSWMD = gSAFE.IPSWAL = -1;
  int ncda = 20, nsf = 2, nwr = 0;
  int mnwsr[2] = {64, 64};
  const int mnws[1] = {1}, mcdfu[2] = {8, 9}, mmdfu[1] = {10}, msfu[2] = {-41, 0};
  OPEN00(ncda, 1, nsf, nwr, mnwsr, mnws, mcdfu, mmdfu, msfu);
  ASSERT_EQ(gSAFE.IERR, 0);
  gSAFE.NIWORK = 110;
  SADM04(1);
  EXPECT_EQ(gSAFE.IERR, -4);
  gSAFE.IERR = 0;
  gSAFE.NIWORK = 500000;
  gSAFE.NWORK = 2 * 64 + 2 * 36 * 36;
  SADM04(1);
  EXPECT_EQ(gSAFE.IERR, -3);
  gSAFE.IERR = 0;
  gSAFE.NWORK = 1000000;
  // Room for four blocks only: the fourth data block does not fit.
  slotWord(gSAFE.NMDF + 1, 15) = 5 * 64;
  saveRecord(1, 1, 1, {1}, ramp(30, 1));  // control, data, end, end
  EXPECT_EQ(gSAFE.IERR, 0);
  SADM04(1);
  const int mark[2] = {2, 2}, mask[1] = {1};
  SCON04(mark, 1, mask);
  int ip = 0;
  const auto big = ramp(200, 1);
  STOR04(200, 0, ip, big.data(), 0);
  EXPECT_EQ(gSAFE.IERR, -1);
  // Moving back past the start of the file stops there.
  gSAFE.IERR = 0;
  slotWord(gSAFE.NMDF + 1, 10) = 10;
  TPMB04(1);
  EXPECT_EQ(gSAFE.IERR, -1);
  EXPECT_EQ(slotWord(gSAFE.NMDF + 1, 10), 0);
  const auto out = printed();
  EXPECT_TRUE(contains(out, "     SAVE-FILE  2 RESERVED IO PACKET WITH INDEX  39"));
  EXPECT_TRUE(contains(out, "     SAVE FILE IS TOO SMALL"));
  EXPECT_TRUE(contains(out, "            0  DATA BLOCKS HAVE BEEN SAVED FOR THE PRESENT RECORD"));
}

TEST_F(SaveFileTest, DiskFaultsInBlockTransfers) {
  openWithSaveFiles();
  SADM04(1);
  faults().writeErrno = ENOSPC;
  std::vector<int> block(64, 0);
  EXPECT_EQ(TPWT04(1, block.data()), -7);
  EXPECT_EQ(gSAFE.IERR, -7);
  EXPECT_EQ(TPWT04(1, block.data()), -7);  // sticky: nothing more happens
  faults().writeErrno = 0;
  gSAFE.IERR = 0;
  EXPECT_EQ(TPWT04(1, block.data()), 64);
  TPRW04(1);
  faults().readErrno = EIO;
  EXPECT_LT(TPRD04(1, block.data()), 0);
  EXPECT_LT(gSAFE.IERR, 0);
}

// Randomized round trip of records from arrays, CD-arrays and MD-files.
TEST_F(SaveFileTest, RandomRecordsComeBackAsSaved) {
  const unsigned seed = 4242;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  openWithSaveFiles();
  int f1 = 1;
  const int area = IAMS03(f1, 5000);
  std::vector<int> md(5000);
  for (auto& x : md) x = static_cast<int>(rng());
  int ip = area;
  MAWS02(1, ip, 5000, md.data());
  std::vector<int> cd(3000);
  for (auto& x : cd) x = static_cast<int>(rng());
  ip = 1;
  NCDW01(15, ip, 3000, cd.data());
  for (int f = 1; f <= 2; ++f) {
    struct Rec {
      int m1, m2;
      std::vector<int> mask, words;
    };
    std::vector<Rec> recs;
    for (int r = 0; r < 12; ++r) {
      Rec rec{static_cast<int>(rng() % 100), static_cast<int>(rng() % 100), {}, {}};
      rec.mask.resize(1 + rng() % 30);
      for (auto& x : rec.mask) x = static_cast<int>(rng() % 1000);
      SADM04(f);
      const int mark[2] = {rec.m1, rec.m2};
      SCON04(mark, static_cast<int>(rec.mask.size()), rec.mask.data());
      for (int piece = 0; piece < 3; ++piece) {
        const int n = static_cast<int>(rng() % 300);
        const int kind = static_cast<int>(rng() % 3);
        if (n == 0) continue;
        if (kind == 0) {
          std::vector<int> a(static_cast<size_t>(n));
          for (auto& x : a) x = static_cast<int>(rng());
          int p = 0;
          STOR04(n, 0, p, a.data(), 0);
          rec.words.insert(rec.words.end(), a.begin(), a.end());
        } else if (kind == 1) {
          int p = 1 + static_cast<int>(rng() % (3000 - n));
          const int p0 = p;
          STOR04(n, 15, p, nullptr, 1);
          EXPECT_EQ(p, p0 + n);
          rec.words.insert(rec.words.end(), cd.begin() + (p0 - 1), cd.begin() + (p0 - 1 + n));
        } else {
          int p = area + static_cast<int>(rng() % (5000 - n));
          const int p0 = p;
          STOR04(n, 1, p, nullptr, 2);
          rec.words.insert(rec.words.end(), md.begin() + (p0 - area), md.begin() + (p0 - area + n));
        }
      }
      SDUM04();
      SDUM04();
      TPMB04(f);
      ASSERT_EQ(gSAFE.IERR, 0);
      recs.push_back(rec);
    }
    SADM04(f);
    TPRW04(f);
    for (const Rec& rec : recs) {
      int icon = 0, mark[2] = {};
      LCON04(icon, mark);
      ASSERT_EQ(icon, 0);
      EXPECT_EQ(mark[0], rec.m1);
      EXPECT_EQ(mark[1], rec.m2);
      ASSERT_EQ(gSaveRecordControl.NMASK, static_cast<int>(rec.mask.size()));
      EXPECT_TRUE(std::equal(rec.mask.begin(), rec.mask.end(), gSaveRecordControl.MASK));
      std::vector<int> back(rec.words.size());
      size_t at = 0;
      while (at < back.size()) {
        const int n = std::min<int>(static_cast<int>(back.size() - at), 1 + static_cast<int>(rng() % 200));
        int p = 0;
        LOAD04(n, 0, p, back.data() + at, 0);
        ASSERT_EQ(gSAFE.IERR, 0);
        at += static_cast<size_t>(n);
      }
      EXPECT_EQ(back, rec.words);
    }
    int icon = 0, mark[2];
    LCON04(icon, mark);
    EXPECT_EQ(icon, 1);
    TPMB04(f);
  }
}

// A save file too small for a record: by the kind of block that did not
// fit, the lost blocks are named and the file moves back two blocks, so
// that the next record is written from that block boundary and the file
// can still be searched to its end.
TEST_F(SaveFileTest, TooSmallLosesTheNamedBlocksAndTheNextSaveContinues) {
  struct Case {
    const char* what;
    int limitA, limitB;  // assigned blocks while record A, then B is written
    int wordsB;
    const char* lost;
    std::vector<int> found;  // MARK(1) of the records found afterwards
  };
  const Case cases[] = {
      {"data block 3", 16, 6, 150, "            1  DATA BLOCKS HAVE BEEN SAVED FOR THE PRESENT RECORD", {1, 2, 3}},
      {"control block", 4, 3, 10,
       "     THE LAST DATA BLOCK OF THE PREVIOUS SAVED RECORD HAVE ALSO BEEN DESTROYED", {1, 3}},
      {"second end marker", 16, 6, 10,
       "     THE ONE OR TWO LAST DATA BLOCKS OF THE PRESENT RECORD HAVE BEEN DESTROYED", {1, 2, 3}},
  };
  for (const Case& c : cases) {
    for (int f = 1; f <= 2; ++f) {
      SCOPED_TRACE(std::string(c.what) + (f == 1 ? " (direct access)" : " (sequential)"));
      restart();
      openWithSaveFiles();
      ASSERT_EQ(gSAFE.IERR, 0);
      int& limit = slotWord(gSAFE.NMDF + f, 15);
      limit = c.limitA * 64;
      saveRecord(f, 1, 1, {1}, ramp(30, 1));  // control, data, end, end
      ASSERT_EQ(gSAFE.IERR, 0);
      limit = c.limitB * 64;
      saveRecord(f, 2, 2, {1}, ramp(c.wordsB, 100));
      EXPECT_EQ(gSAFE.IERR, -1);
      const auto out = printed();
      EXPECT_TRUE(contains(out, "     SAVE FILE IS TOO SMALL"));
      EXPECT_TRUE(contains(out, c.lost));
      gSAFE.IERR = 0;
      limit = 64 * 64;
      saveRecord(f, 3, 3, {1}, ramp(70, 500));
      ASSERT_EQ(gSAFE.IERR, 0);
      SADM04(f);
      TPRW04(f);
      std::vector<int> found;
      int icon = 0, mark[2] = {};
      for (;;) {
        LCON04(icon, mark);
        if (icon == 1 || icon == -1 || found.size() > 5) break;
        found.push_back(mark[0]);
        if (mark[0] != 3) {
          icon = 1;
          continue;
        }
        std::vector<int> back(70);
        int ip = 0;
        LOAD04(70, 0, ip, back.data(), 0);
        EXPECT_EQ(back, ramp(70, 500));
        icon = 0;
      }
      EXPECT_EQ(icon, 1);
      EXPECT_EQ(found, c.found);
      EXPECT_EQ(gSAFE.IERR, 0);
    }
  }
}

// Blocks that belong to no record before a record: each kind gives its
// LCON04 warning code, which the record found next carries as its ICON; a
// block of type 3 is passed over silently.
TEST_F(SaveFileTest, BlocksOutsideRecordsAreSkippedWithTheirCodes) {
  struct Case {
    const char* what;
    std::vector<int> head;  // words 1-4 of the block written before the record
    int icon;
  };
  const Case cases[] = {
      {"stray data block", {2, 1, 5, 9}, -2},
      {"empty stray data block", {2, 1, 0, 0}, 0},
      {"mask length 0", {1, 8, 8, 0}, -4},
      {"mask length 101", {1, 8, 8, 101}, -4},
      {"unknown block type", {9, 0, 0, 0}, -3},
      {"block type 3", {3, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    for (int f = 1; f <= 2; ++f) {
      SCOPED_TRACE(std::string(c.what) + (f == 1 ? " (direct access)" : " (sequential)"));
      restart();
      openWithSaveFiles();
      std::vector<int> block(64, 0);
      std::copy(c.head.begin(), c.head.end(), block.begin());
      SADM04(f);
      TPWT04(f, block.data());
      saveRecord(f, 6, 7, {1}, ramp(3, 1));
      SADM04(f);
      TPRW04(f);
      int icon = 0, mark[2] = {};
      LCON04(icon, mark);
      EXPECT_EQ(icon, c.icon);
      EXPECT_EQ(mark[0], 6);
      EXPECT_EQ(mark[1], 7);
      const auto out = printed();
      EXPECT_EQ(contains(out, " *** WARNING FROM LCON04 ***"), c.icon != 0);
      if (c.icon != 0) {
        EXPECT_TRUE(contains(out, "     ERROR FLAG =" + iw(c.icon, 3)));
      }
      icon = 1;  // skip the record's data
      LCON04(icon, mark);
      EXPECT_EQ(icon, 1);
      EXPECT_EQ(gSAFE.IERR, 0);
    }
  }
}
