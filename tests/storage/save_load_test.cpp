// Saving and loading free data on the save files.
#include <random>

#include "storage_test_support.h"

using namespace storagetest;
using namespace dhs;

namespace {

int saveFileHandle(int i) { return W(slotWord(gSAFE.NMDF + i, 16) + 6); }

// The 64-word blocks of direct-access save file i as they are on disk.
std::vector<std::vector<int>> diskBlocks(int i) {
  std::vector<std::vector<int>> r;
  std::vector<int> b(64);
  for (off_t at = 0; ::pread(saveFileHandle(i), b.data(), 256, at) == 256; at += 256) r.push_back(b);
  return r;
}

std::vector<int> head(const std::vector<int>& block, size_t n) { return {block.begin(), block.begin() + n}; }

// The 64-word blocks of sequential save file 2 (unit 42).
std::vector<std::vector<int>> sequentialBlocks() {
  std::vector<std::vector<int>> r;
  std::vector<int> b(64);
  const rio::Item item[] = {rio::arr(b.data(), 64)};
  if (rio::rewind(42) != 0) return r;
  while (rio::uread(42, item) == 0) r.push_back(b);
  return r;
}

// Writes sequential save file 2 anew from blocks; with cut >= 0 the file
// ends after block cut - 1 and `words` words of block cut as a short record.
void rewriteSequential(const std::vector<std::vector<int>>& blocks, int cut, int words) {
  ASSERT_EQ(rio::rewind(42), 0);
  const size_t end = cut >= 0 ? std::min(blocks.size(), static_cast<size_t>(cut)) : blocks.size();
  for (size_t k = 0; k < end; ++k) {
    const rio::Item item[] = {rio::arr(blocks[k].data(), 64)};
    ASSERT_EQ(rio::uwrite(42, item), 0);
  }
  if (cut >= 0 && end < blocks.size() && words > 0) {
    const rio::Item part[] = {rio::arr(blocks[end].data(), words)};
    ASSERT_EQ(rio::uwrite(42, part), 0);
  }
  ASSERT_EQ(rio::endfile(42), 0);
}

class SaveLoadTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    installFaultyDisk();
  }
  // Five MD-files, 45 CD-arrays and three save files of 64-word blocks
  // (1 and 3 direct access, 2 sequential).
  void open(int trace = -1) {
    gSAFE.IPSWCD = gSAFE.IPSWMD = gSAFE.IPSWAL = gSAFE.IPSWSA = trace;
    int ncda = 45, nsf = 3, nwr = 0;
    int mnwsr[3] = {64, 64, 64};
    const int mnws[5] = {1, 1, 1, 1, 1}, mcdfu[2] = {8, 9}, mmdfu[5] = {10, 11, 12, 13, 14},
              msfu[3] = {-41, 42, -43};
    OPEN00(ncda, 5, nsf, nwr, mnwsr, mnws, mcdfu, mmdfu, msfu);
    ASSERT_EQ(gSAFE.IERR, 0);
  }
  // 100 reals of MD-file 5 from pointer 1025.
  std::vector<int> writeArea(int file, int n, int seed) {
    int f = file;
    const int p = IAMD03(f, n);
    std::vector<int> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<size_t>(i)] = seed * 1000 + i;
    int ip = p;
    MAWS02(file, ip, n, v.data());
    area_ = p;
    return v;
  }
  int area_ = 0;
};

}  // namespace

TEST_F(SaveLoadTest, AnMdAreaSavedAndLoadedIntoANewArea) {
  open();
  const auto data = writeArea(5, 100, 1);
  const int mark[2] = {0, 1};
  const int mask[6] = {12, 0, 0, 5, area_, 100};
  SAVE04(3, mark, 6, mask);
  ASSERT_EQ(gSAFE.IERR, 0);
  // Control block, the word 12 and the 100 reals in two data blocks, end markers.
  const auto b = diskBlocks(3);
  ASSERT_EQ(b.size(), 5u);
  std::vector<int> control(64, 0);
  const int words[10] = {1, 0, 1, 6, 12, 0, 0, 5, area_, 100};
  std::copy(words, words + 10, control.begin());
  EXPECT_EQ(b[0], control);
  EXPECT_EQ(head(b[1], 4), (std::vector<int>{2, 1, 61, 12}));
  EXPECT_EQ(std::vector<int>(b[1].begin() + 4, b[1].end()), std::vector<int>(data.begin(), data.begin() + 60));
  EXPECT_EQ(head(b[2], 3), (std::vector<int>{2, 2, 40}));
  EXPECT_EQ(std::vector<int>(b[2].begin() + 3, b[2].begin() + 43), std::vector<int>(data.begin() + 60, data.end()));
  EXPECT_EQ(head(b[3], 3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(head(b[4], 3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(slotWord(gSAFE.NMDF + 3, 10), 4 * 64);  // the next record starts on the last end marker
  const int pmark[2] = {0, 1};
  int ipfree = 0, nfree = 0;
  ADDF04(3, 1, pmark, 0, nullptr, 0, 5, 0, 9, ipfree, nfree);
  ASSERT_EQ(gSAFE.IERR, 0);
  EXPECT_EQ(nfree, 6);
  std::vector<int> list(6);
  int ip = ipfree;
  NCDR01(9, ip, 6, list.data());
  EXPECT_EQ(list[0], 12);
  EXPECT_EQ(list[1], 0);
  EXPECT_EQ(list[2], 0);
  EXPECT_EQ(list[3], 5);
  EXPECT_EQ(list[5], 100);
  EXPECT_NE(list[4], area_);
  std::vector<int> back(100);
  ip = list[4];
  MARS02(5, ip, 100, back.data());
  EXPECT_EQ(back, data);
  EXPECT_EQ(IACD03(9, 0), ipfree + 6);  // the list was allocated
}

TEST_F(SaveLoadTest, MarksSelectAndMissingCodeWordsAreErrors) {
  open();
  writeArea(5, 10, 2);
  const int mask[6] = {12, 0, 0, 5, area_, 10};
  for (int m2 : {5, 7, 9}) {
    const int mark[2] = {0, m2};
    SAVE04(1, mark, 6, mask);
  }
  const int mark[2] = {0, 11};
  const size_t before = diskBlocks(1).size();
  SAVE04(-1, mark, 6, mask);  // MD data left out: the control block only
  ASSERT_EQ(gSAFE.IERR, 0);
  const auto b = diskBlocks(1);
  ASSERT_EQ(b.size(), before + 2);
  EXPECT_EQ(head(b[before - 1], 5), (std::vector<int>{1, 0, 11, 6, 12}));
  EXPECT_EQ(head(b[before], 3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(head(b[before + 1], 3), (std::vector<int>{0, 0, 0}));
  const int pmark[2] = {0, 0}, nmark[2] = {0, 7};
  int ipfree = 0, nfree = 0;
  gSAFE.IPSWSA = 2;
  ADDF04(1, 1, pmark, 1, nmark, 0, 5, 0, 9, ipfree, nfree);
  EXPECT_EQ(gSAFE.IERR, 2);  // the record without its code word is in error
  EXPECT_EQ(nfree, 12);      // records 5 and 9 loaded
  const auto out = printed();
  EXPECT_TRUE(contains(out, "     SAVE RECORD WITH ID. MARK         0         7 IGNORED"));
  EXPECT_TRUE(contains(out, "     ERROR WHEN PROCESSING RECORD WITH ID. MARK         0        11"));
}

TEST_F(SaveLoadTest, RefusalsAndMaskLengths) {
  open();
  writeArea(5, 10, 3);
  const int mark[2] = {0, 1};
  std::vector<int> mask(101, 0);
  SAVE04(1, mark, 101, mask.data());
  EXPECT_EQ(gSAFE.IERR, -2);
  gSAFE.IERR = 0;
  SAVE04(4, mark, 6, mask.data());
  EXPECT_EQ(gSAFE.IERR, -2);
  gSAFE.IERR = 0;
  EXPECT_EQ(slotWord(gSAFE.NMDF + 1, 19), 0);  // nothing was written
  const int seven[7] = {12, 0, 0, 5, area_, 10, 99};
  SAVE04(1, mark, 7, seven);
  EXPECT_EQ(gSAFE.IERR, 0);
  const int four[4] = {12, 0, 0, 5};
  SAVE04(1, mark, 4, four);
  EXPECT_EQ(gSAFE.IERR, 0);
  const int pmark[2] = {0, 0};
  int ipfree = 0, nfree = 0;
  ADDF04(1, 1, pmark, 0, nullptr, 0, 5, 0, 9, ipfree, nfree);
  EXPECT_EQ(gSAFE.IERR, 0);
  EXPECT_EQ(nfree, 6);
  // Loading a CD area into the free-list array itself is refused.
  const int cdmask[6] = {11, 0, 0, 20, 1, 5};
  int ip = 1;
  const int w[5] = {1, 2, 3, 4, 5};
  NCDW01(20, ip, 5, w);
  SAVE04(2, mark, 6, cdmask);
  ipfree = 0;
  nfree = 0;
  ADDF04(2, 1, pmark, 0, nullptr, 9, 5, 0, -9, ipfree, nfree);
  EXPECT_EQ(gSAFE.IERR, -2);
}

TEST_F(SaveLoadTest, MdDataRefusedInTheKeepingModes) {
  open();
  writeArea(1, 10, 4);
  const int mark[2] = {0, 1};
  const int mask[6] = {12, 0, 0, 1, area_, 10};
  SAVE04(1, mark, 6, mask);
  const int pmark[2] = {0, 0};
  int ipfree = 0, nfree = 0;  // LDSTOP 0
  gSAFE.IPSWSA = 1;
  ADDF04(-1, 1, pmark, 0, nullptr, 0, 1, 0, 9, ipfree, nfree);
  // The load ends with -1, and the counts are still printed.
  EXPECT_EQ(gSAFE.IERR, -1);
  const auto out = printed();
  EXPECT_TRUE(contains(out, " *** ERROR IN CODE ADDF04, SAVE FILE CONTAINS MD DATA"));
  EXPECT_TRUE(contains(out, "     NO. OF RECORDS LOADED   :    0"));
}

// The saved administration belongs to one configuration: in the restoring
// mode (IFLAG < 0, LDSTOP < 0) a saved entry length, CD-array stride, NMDF
// or CD-array count that differs from the run's own ends LMAC04 with -13,
// -12, -11 or -10 and both sets of values; ADDF04 then ends with -1.
TEST_F(SaveLoadTest, TheStorageAdministrationMustMatch) {
  struct Case {
    int word;  // 0-based word of the saved table (NMDF 5: words 8 to 11 are the configuration)
    int code;
  };
  const Case cases[] = {{8, -13}, {9, -12}, {10, -11}, {11, -10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    restart();
    open();
    const int mark[2] = {0, 1};
    const int mask[6] = {13, 0, 0, 0, 0, 0};
    SAVE04(1, mark, 6, mask);
    ASSERT_EQ(gSAFE.IERR, 0);
    // Data block 1: the table length NMDF + 7, then the table.
    const auto b = diskBlocks(1);
    ASSERT_EQ(head(b[1], 4), (std::vector<int>{2, 1, 61, 12}));
    EXPECT_EQ(std::vector<int>(b[1].begin() + 12, b[1].begin() + 16), (std::vector<int>{19, 4, 5, 45}));
    const int changed = b[1][static_cast<size_t>(4 + c.word)] + 1;
    ASSERT_EQ(pwrite(saveFileHandle(1), &changed, 4, (64 + 4 + c.word) * 4), 4);
    const int pmark[2] = {0, 0};
    int ipfree = 0, nfree = -1;
    ADDF04(-1, 1, pmark, 0, nullptr, 0, 1, 0, 9, ipfree, nfree);
    EXPECT_EQ(gSAFE.IERR, -1);
    std::vector<int> saved = {19, 4, 5, 45};
    saved[static_cast<size_t>(c.word - 8)] += 1;
    std::string savedLine, currentLine;
    for (int k = 0; k < 4; ++k) {
      savedLine += iw(saved[static_cast<size_t>(k)], 10);
      currentLine += iw(std::vector<int>{19, 4, 5, 45}[static_cast<size_t>(k)], 10);
    }
    const auto out = printed();
    EXPECT_TRUE(contains(out, " *** ERROR IN DATA FROM SAVE FILE ***"));
    EXPECT_TRUE(contains(out, savedLine));
    EXPECT_TRUE(contains(out, currentLine));
    EXPECT_TRUE(contains(out, "     ERROR FLAG =" + iw(c.code, 5)));
  }
}

// A record whose data did not fit on a save file too small: SAVE04 reports
// it in error and closes it; ADDF04 finds it without its data, reports it,
// counts it in error and goes on with the next record.
TEST_F(SaveLoadTest, ARecordThatDidNotFitIsLoadedInError) {
  open();
  const int p = IACD03(20, 150);
  std::vector<int> v(150);
  for (int k = 0; k < 150; ++k) v[static_cast<size_t>(k)] = 3000 + k;
  int ip = p;
  NCDW01(20, ip, 150, v.data());
  const int small[6] = {11, 0, 0, 20, p, 30}, big[6] = {11, 0, 0, 20, p, 150};
  const int markA[2] = {0, 1}, markB[2] = {0, 2}, markC[2] = {0, 3};
  int& limit = slotWord(gSAFE.NMDF + 1, 15);
  limit = 6 * 64;
  gSAFE.IPSWSA = 0;
  SAVE04(1, markA, 6, small);  // control, data, end, end
  ASSERT_EQ(gSAFE.IERR, 0);
  SAVE04(1, markB, 6, big);  // its third data block does not fit
  EXPECT_EQ(gSAFE.IERR, -1);
  auto out = printed();
  EXPECT_TRUE(contains(out, "     SAVE FILE IS TOO SMALL"));
  EXPECT_TRUE(contains(out, "     RECORD IS IN ERROR"));
  gSAFE.IERR = 0;
  limit = 64 * 64;
  SAVE04(1, markC, 6, small);
  ASSERT_EQ(gSAFE.IERR, 0);
  print_.reset();
  print_ = std::make_unique<haldutest::UnitCapture>(6);
  const int pmark[2] = {0, 0};
  int ipfree = 0, nfree = 0;
  gSAFE.IPSWSA = 1;
  ADDF04(1, 1, pmark, 0, nullptr, 30, 2, 0, 31, ipfree, nfree);
  EXPECT_EQ(gSAFE.IERR, 2);
  EXPECT_EQ(nfree, 12);  // A and C
  out = printed();
  EXPECT_TRUE(contains(out, "     ERROR WHEN PROCESSING RECORD WITH ID. MARK         0         2"));
  EXPECT_TRUE(contains(out, "     NO. OF RECORDS LOADED   :    2"));
  EXPECT_TRUE(contains(out, "     NO. OF RECORDS IN ERROR :    1"));
}

// 1000 records in error still load with the warning level 2; the 1001st
// ends the load with -6. (The sequential save file: a record is closed
// without a commit to the disk, which keeps the test fast.)
TEST_F(SaveLoadTest, TooManyRecordsInErrorEndTheLoad) {
  open();
  writeArea(5, 1, 5);
  const int mark[2] = {0, 1};
  const int mask[6] = {12, 0, 0, 5, area_, 1};
  for (int r = 0; r < 1000; ++r) SAVE04(-2, mark, 6, mask);
  ASSERT_EQ(gSAFE.IERR, 0);
  const int pmark[2] = {0, 0};
  int ipfree = 0, nfree = 0;
  ADDF04(2, 1, pmark, 0, nullptr, 0, 5, 0, 9, ipfree, nfree);
  EXPECT_EQ(gSAFE.IERR, 2);
  gSAFE.IERR = 0;
  SAVE04(-2, mark, 6, mask);
  ASSERT_EQ(gSAFE.IERR, 0);
  nfree = 0;
  ADDF04(2, 1, pmark, 0, nullptr, 0, 5, 0, 9, ipfree, nfree);
  EXPECT_EQ(gSAFE.IERR, -6);
}

TEST_F(SaveLoadTest, WithoutSaveFilesSavingIsRefused) {
  gSAFE.IPSWCD = gSAFE.IPSWMD = gSAFE.IPSWAL = gSAFE.IPSWSA = -1;
  int ncda = 99, nsf = 0, nwr = 0;
  const int mnws[7] = {1, 1, 1, 1, 1, 1, 1}, mcdfu[2] = {8, 9}, mmdfu[7] = {10, 0, 0, 0, 0, 0, 0};
  OPEN00(ncda, 7, nsf, nwr, nullptr, mnws, mcdfu, mmdfu, nullptr);
  const int mark[2] = {0, 1};
  const int mask[6] = {12, 0, 0, 5, 1, 100};
  SAVE04(1, mark, 6, mask);
  EXPECT_EQ(gSAFE.IERR, -2);
  gSAFE.IERR = 0;
  int ipfree = 0, nfree = 0;
  ADDF04(1, 1, mark, 0, nullptr, 0, 5, 0, 9, ipfree, nfree);
  EXPECT_EQ(gSAFE.IERR, -2);
}

// Randomized round trip: CD and MD areas, data-type-111 lists and supermatrices.
TEST_F(SaveLoadTest, RandomFreeDataComesBack) {
  const unsigned seed = 2718;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  open();
  struct Item {
    int kind;                 // 11, 12, 111
    std::vector<int> words;   // the values saved
  };
  std::vector<std::pair<int, std::vector<Item>>> records;  // (MARK(2), items)
  for (int r = 0; r < 8; ++r) {
    std::vector<int> mask;
    std::vector<Item> items;
    const int n = 1 + static_cast<int>(rng() % 3);
    for (int k = 0; k < n; ++k) {
      const int kind = std::vector<int>{11, 12, 111}[rng() % 3];
      const int len = 1 + static_cast<int>(rng() % 400);
      std::vector<int> v(static_cast<size_t>(len));
      for (auto& x : v) x = static_cast<int>(rng());
      if (kind == 11) {
        const int p = IACD03(20, len);
        int ip = p;
        NCDW01(20, ip, len, v.data());
        mask.insert(mask.end(), {11, 0, 0, 20, p, len});
      } else if (kind == 12) {
        int f = 2;
        const int p = IAMS03(f, len);
        int ip = p;
        MAWS02(2, ip, len, v.data());
        mask.insert(mask.end(), {12, 0, 0, 2, p, len});
      } else {
        // A list of one CD-array area of the values.
        const int p = IACD03(21, len);
        int ip = p;
        NCDW01(21, ip, len, v.data());
        const int list = IACD03(22, 3);
        ip = list;
        const int t[3] = {21, p, len};
        NCDW01(22, ip, 3, t);
        mask.insert(mask.end(), {111, 0, 0, 22, list, 3});
      }
      items.push_back({kind, v});
    }
    const int m2 = static_cast<int>(r + 1);
    const int mark[2] = {0, m2};
    SAVE04(1 + static_cast<int>(rng() % 3), mark, static_cast<int>(mask.size()), mask.data());
    ASSERT_EQ(gSAFE.IERR, 0);
    records.push_back({m2, items});
  }
  for (int f = 1; f <= 3; ++f) {
    const int pmark[2] = {0, 0};
    int ipfree = 0, nfree = 0;
    ADDF04(f, 1, pmark, 0, nullptr, 30, 2, 0, 31, ipfree, nfree);
    ASSERT_EQ(gSAFE.IERR, 0);
    // Every loaded CD or MD item is listed once, with its new place.
    for (int k = 0; k < nfree; k += 6) {
      std::vector<int> e(6);
      int ip = ipfree + k;
      NCDR01(31, ip, 6, e.data());
      std::vector<int> back(static_cast<size_t>(e[5]));
      ip = e[4];
      if (e[0] == 11) {
        EXPECT_EQ(e[3], 30);
        NCDR01(30, ip, e[5], back.data());
      } else {
        EXPECT_EQ(e[0], 12);
        MARS02(e[3], ip, e[5], back.data());
      }
      bool found = false;
      for (const auto& rec : records) {
        for (const auto& it : rec.second) found = found || it.words == back;
      }
      EXPECT_TRUE(found) << "entry " << k / 6;
    }
  }
}

namespace {

// A supermatrix of type 2 or 5 described in CD-array 25 (directory in
// CD-array 26) with random partitions, zero-block flags and values on
// MD-file 2. Returns its descriptor pointer; `blocks` receives the values
// of each block in directory order (empty for a zero block).
int randomSupermatrix(std::mt19937& rng, std::vector<std::vector<int>>& blocks) {
  const int type = rng() % 2 ? 2 : 5;
  const int nrp = 1 + static_cast<int>(rng() % 3), ncp = type == 5 ? 1 + static_cast<int>(rng() % 3) : -1;
  std::vector<int> rows{1}, cols{1};
  for (int i = 0; i < nrp; ++i) rows.push_back(rows.back() + 1 + static_cast<int>(rng() % 5));
  for (int j = 0; j < ncp; ++j) cols.push_back(cols.back() + 1 + static_cast<int>(rng() % 5));
  const int n = type == 2 ? nrp : nrp * ncp;
  std::vector<int> dir(static_cast<size_t>(n + 2), 0);
  for (int k = 0; k < n; ++k) dir[static_cast<size_t>(k + 2)] = rng() % 4 ? 1 : 0;
  const int dp = IACD03(26, n + 2);
  int ip = dp;
  NCDW01(26, ip, n + 2, dir.data());
  std::vector<int> d = {0, 0, type, 26, dp, nrp, ncp};
  d.insert(d.end(), rows.begin(), rows.end());
  if (type == 5) d.insert(d.end(), cols.begin(), cols.end());
  const int p = IACD03(25, static_cast<int>(d.size()));
  ip = p;
  NCDW01(25, ip, static_cast<int>(d.size()), d.data());
  int f = 2;
  ALSM03(25, p, f);
  blocks.clear();
  for (int k = 0; k < n; ++k) {
    const int i = type == 2 ? k : k % nrp, j = type == 2 ? 0 : k / nrp;
    const int size = (rows[static_cast<size_t>(i + 1)] - rows[static_cast<size_t>(i)]) *
                     (type == 5 ? cols[static_cast<size_t>(j + 1)] - cols[static_cast<size_t>(j)] : 1);
    std::vector<int> v;
    const int ptr = ICDR00(26, dp + 2 + k);
    if (ptr > 0) {
      for (int w = 0; w < size; ++w) v.push_back(static_cast<int>(rng()));
      int q = ptr;
      MAWS02(f, q, size, v.data());
    }
    blocks.push_back(v);
  }
  return p;
}

// The block values of a loaded supermatrix whose descriptor lies in CD-array 41.
std::vector<std::vector<int>> loadedBlocks(int p, const std::vector<std::vector<int>>& like) {
  const int ma = ICDR00(41, p + 3), ipma = ICDR00(41, p + 4);
  const int file = ICDR00(ma, ipma);
  std::vector<std::vector<int>> out;
  for (size_t k = 0; k < like.size(); ++k) {
    const int ptr = ICDR00(ma, ipma + 2 + static_cast<int>(k));
    std::vector<int> v(like[k].size());
    if (ptr > 0 && !v.empty()) {
      int q = ptr;
      MARS02(file, q, static_cast<int>(v.size()), v.data());
    }
    out.push_back(ptr > 0 ? v : std::vector<int>{});
  }
  return out;
}

}  // namespace

// Randomized round trip with selections: CD and MD areas, supermatrices and
// data-type-111 lists under random marks on the three save files, loaded
// back with a random positive and negative mark. The free list names every
// loaded CD, MD and supermatrix item once, in file order, and each holds
// the saved words; the rebuilt lists name areas holding the saved words.
TEST_F(SaveLoadTest, RandomRecordsComeBackBySelection) {
  const unsigned seed = 90125;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  open();
  struct Item {
    int kind;
    std::vector<int> words;                 // areas and lists
    std::vector<std::vector<int>> blocks;   // supermatrices
  };
  struct Record {
    int file, mark2;
    std::vector<Item> items;
  };
  std::vector<Record> records;
  for (int r = 0; r < 14; ++r) {
    Record rec{1 + static_cast<int>(rng() % 3), 1 + static_cast<int>(rng() % 4), {}};
    std::vector<int> mask;
    const int n = 1 + static_cast<int>(rng() % 3);
    for (int k = 0; k < n; ++k) {
      const int kind = std::vector<int>{10, 11, 12, 111}[rng() % 4];
      Item it{kind, {}, {}};
      const int len = 1 + static_cast<int>(rng() % 150);
      for (int w = 0; w < len; ++w) it.words.push_back(static_cast<int>(rng()));
      if (kind == 10) {
        mask.insert(mask.end(), {10, 0, 0, 25, randomSupermatrix(rng, it.blocks)});
        it.words.clear();
      } else if (kind == 11) {
        const int p = IACD03(20, len);
        int ip = p;
        NCDW01(20, ip, len, it.words.data());
        mask.insert(mask.end(), {11, 0, 0, 20, p, len});
      } else if (kind == 12) {
        int f = 3;
        const int p = IAMS03(f, len);
        int ip = p;
        MAWS02(3, ip, len, it.words.data());
        mask.insert(mask.end(), {12, 0, 0, 3, p, len});
      } else {
        const int p = IACD03(21, len);
        int ip = p;
        NCDW01(21, ip, len, it.words.data());
        const int t[3] = {21, p, len};
        const int list = IACD03(22, 3);
        ip = list;
        NCDW01(22, ip, 3, t);
        mask.insert(mask.end(), {111, 0, 0, 22, list, 3});
      }
      rec.items.push_back(it);
    }
    const int mark[2] = {0, rec.mark2};
    SAVE04(rec.file, mark, static_cast<int>(mask.size()), mask.data());
    ASSERT_EQ(gSAFE.IERR, 0);
    records.push_back(rec);
  }
  for (int f = 1; f <= 3; ++f) {
    const int want = static_cast<int>(rng() % 3);  // 0: every record
    const int pmark[2] = {0, want}, nmark[2] = {0, 1 + static_cast<int>(rng() % 4)};
    const int lists = IACD03(23, 0);
    int ipfree = 0, nfree = 0;
    // The rebuilt lists go to CD-array 23: the mask's word 4 names 22, so the
    // lists are compared where LCMD09 puts them, in CD-array 22.
    const int listStart = IACD03(22, 0);
    ADDF04(f, 1, pmark, 1, nmark, 30, 2, 0, 31, ipfree, nfree);
    ASSERT_EQ(gSAFE.IERR, 0) << f;
    (void)lists;
    int at = ipfree, listAt = listStart;
    for (const Record& rec : records) {
      if (rec.file != f || (want != 0 && rec.mark2 != want) || rec.mark2 == nmark[1]) continue;
      for (const Item& it : rec.items) {
        if (it.kind == 111) {
          std::vector<int> t(3);
          int ip = listAt;
          NCDR01(22, ip, 3, t.data());
          listAt += 3;
          std::vector<int> back(static_cast<size_t>(t[2]));
          ip = t[1];
          NCDR01(t[0], ip, t[2], back.data());
          EXPECT_EQ(back, it.words);
          continue;
        }
        const int w = it.kind == 10 ? 5 : 6;
        std::vector<int> e(static_cast<size_t>(w));
        int ip = at;
        NCDR01(31, ip, w, e.data());
        at += w;
        ASSERT_EQ(e[0], it.kind);
        if (it.kind == 10) {
          EXPECT_EQ(e[3], 41);
          EXPECT_EQ(loadedBlocks(e[4], it.blocks), it.blocks);
          continue;
        }
        std::vector<int> back(static_cast<size_t>(e[5]));
        ip = e[4];
        if (it.kind == 11) NCDR01(e[3], ip, e[5], back.data());
        else MARS02(e[3], ip, e[5], back.data());
        EXPECT_EQ(back, it.words);
      }
    }
    EXPECT_EQ(at - ipfree, nfree) << "every listed item was expected, once";
  }
}

namespace {

// The direct-access handle of save file i.
}  // namespace

// Damaged save files: block types, block numbers and counts changed, and
// files cut short, on both kinds. Loading skips or counts the damaged
// records with the documented warnings and ends; the records before the
// damage still load.
TEST_F(SaveLoadTest, DamagedSaveFilesEndWithWarnings) {
  struct Case {
    const char* what;
    int block;   // 0-based block of the file
    int word;    // 0-based word in it (-1: the file is cut there)
    int value;
    int ierr;    // IERR expected at the end of the load
  };
  // Records: A (control, data 1, data 2, end), B (control, data 1, end), end.
  const Case cases[] = {
      {"data block numbered out of sequence", 2, 1, 5, 2},
      {"data block count too large", 1, 2, 1000, 2},
      {"negative data block count", 2, 2, -7, 2},
      {"unknown block type", 1, 0, 7, 2},
      // The second record is lost behind a stray data block, with the warning of LCON04.
      {"control block turned into a data block", 4, 0, 2, 0},
      {"mask length out of range", 4, 3, 0, 0},
      {"end marker turned into an empty data block", 3, 0, 2, 0},
      // A record cut short leaves the file position unknown: the load ends with -1.
      {"cut inside the second record", 5, -1, 0, -1},
      {"cut inside the first record", 2, -1, 0, -1},
      {"cut after the first record", 4, -1, 0, 0},
  };
  for (const Case& c : cases) {
    for (int file : {1, 2}) {
      SCOPED_TRACE(std::string(c.what) + (file == 1 ? " (direct access)" : " (sequential)"));
      restart();
      open();
      std::vector<int> a(100), b(30);
      for (int k = 0; k < 100; ++k) a[static_cast<size_t>(k)] = 1000 + k;
      for (int k = 0; k < 30; ++k) b[static_cast<size_t>(k)] = 2000 + k;
      const int pa = IACD03(20, 100), pb = IACD03(20, 30);
      int ip = pa;
      NCDW01(20, ip, 100, a.data());
      ip = pb;
      NCDW01(20, ip, 30, b.data());
      const int ma[6] = {11, 0, 0, 20, pa, 100}, mb[6] = {11, 0, 0, 20, pb, 30};
      const int marka[2] = {0, 1}, markb[2] = {0, 2};
      SAVE04(file, marka, 6, ma);
      SAVE04(file, markb, 6, mb);
      ASSERT_EQ(gSAFE.IERR, 0);
      if (file == 1) {
        const int fd = saveFileHandle(1);
        if (c.word < 0) {
          ASSERT_EQ(ftruncate(fd, static_cast<off_t>(c.block) * 64 * 4 + 40), 0);
        } else {
          ASSERT_EQ(pwrite(fd, &c.value, 4, (static_cast<off_t>(c.block) * 64 + c.word) * 4), 4);
        }
      } else {
        std::vector<std::vector<int>> blocks = sequentialBlocks();
        ASSERT_GE(blocks.size(), 7u);
        if (c.word >= 0) blocks[static_cast<size_t>(c.block)][static_cast<size_t>(c.word)] = c.value;
        // A cut keeps the first 10 words of the block as a short last
        // record, as on the direct-access file.
        rewriteSequential(blocks, c.word < 0 ? c.block : -1, 10);
        // The channel's position is the file's end again.
        ASSERT_EQ(TPRW04(2), 0);
      }
      const int pmark[2] = {0, 0};
      int ipfree = 0, nfree = 0;
      gSAFE.IPSWSA = 0;
      ADDF04(file, 1, pmark, 0, nullptr, 30, 2, 0, 31, ipfree, nfree);
      gSAFE.IPSWSA = -1;
      EXPECT_EQ(gSAFE.IERR, c.ierr);
      // What loaded is listed and holds the saved words.
      for (int k = 0; k < nfree; k += 6) {
        std::vector<int> e(6);
        ip = ipfree + k;
        NCDR01(31, ip, 6, e.data());
        std::vector<int> back(static_cast<size_t>(e[5]));
        ip = e[4];
        NCDR01(30, ip, e[5], back.data());
        EXPECT_TRUE(back == a || back == b);
      }
      gSAFE.IERR = 0;
    }
  }
}

// Random damage of any words of both kinds of save file, and a random cut:
// the load always ends, with a warning level or the error report, never a
// crash or a hang.
TEST_F(SaveLoadTest, RandomlyDamagedSaveFilesAlwaysEnd) {
  const unsigned seed = 424242;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  for (int round = 0; round < 24; ++round) {
    const int file = round % 2 == 0 ? 1 : 2;  // direct access, sequential
    reset_storage_state();
    open();
    std::vector<int> v(200);
    for (auto& x : v) x = static_cast<int>(rng() % 5);  // small values look like block words
    const int p = IACD03(20, 200);
    int ip = p;
    NCDW01(20, ip, 200, v.data());
    for (int r = 0; r < 5; ++r) {
      const int len = 1 + static_cast<int>(rng() % 200);
      const int mask[6] = {11, 0, 0, 20, p, len};
      const int mark[2] = {0, r};
      SAVE04(file, mark, 6, mask);
    }
    ASSERT_EQ(gSAFE.IERR, 0);
    const int changes = 1 + static_cast<int>(rng() % 8);
    auto damage = [&](int words, auto put) {
      for (int k = 0; k < changes; ++k) {
        const int at = static_cast<int>(rng() % static_cast<unsigned>(words));
        put(at, static_cast<int>(rng() % 8) - 2 + (rng() % 5 == 0 ? 100000 : 0));
      }
    };
    const bool cut = rng() % 3 == 0;
    if (file == 1) {
      const int fd = saveFileHandle(1);
      const int words = slotWord(gSAFE.NMDF + 1, 19);
      damage(words, [&](int at, int value) { ASSERT_EQ(pwrite(fd, &value, 4, static_cast<off_t>(at) * 4), 4); });
      if (cut) {
        ASSERT_EQ(ftruncate(fd, static_cast<off_t>(rng() % static_cast<unsigned>(words)) * 4), 0);
      }
    } else {
      std::vector<std::vector<int>> blocks = sequentialBlocks();
      ASSERT_FALSE(blocks.empty());
      const int words = static_cast<int>(blocks.size()) * 64;
      damage(words, [&](int at, int value) { blocks[static_cast<size_t>(at / 64)][static_cast<size_t>(at % 64)] = value; });
      const int at = cut ? static_cast<int>(rng() % static_cast<unsigned>(words)) : -1;
      rewriteSequential(blocks, at < 0 ? -1 : at / 64, at % 64);
      ASSERT_EQ(TPRW04(2), 0);
    }
    const int pmark[2] = {0, 0};
    int ipfree = 0, nfree = 0;
    ADDF04(file, 1, pmark, 0, nullptr, 30, 2, 0, 31, ipfree, nfree);
    EXPECT_GE(gSAFE.IERR, -1) << "round " << round;
    EXPECT_LE(gSAFE.IERR, 2) << "round " << round;
  }
}

// The listing of a save and a load: entry lines with the mask and the marks
// 10 values a line, each trace line after an empty line, the entry lines
// "SAVED FREE"/"LOADED FREE" with "WITH MASK=" in columns 44 and 45 and the
// record lines without an empty line before them.
TEST_F(SaveLoadTest, ListingOfASaveAndALoad) {
  open();
  const int p = IACD03(20, 10);
  const std::vector<int> ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  int w = p;
  NCDW01(20, w, 10, ten.data());
  const int mask[12] = {11, 0, 0, 20, p, 5, 11, 0, 0, 20, p + 5, 5};
  const int mark[2] = {0, 4};
  gSAFE.IPSWSA = 2;
  SAVE04(1, mark, 12, mask);
  ASSERT_EQ(gSAFE.IERR, 0);
  const int pmark[2] = {0, 4};
  const int nmark[12] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
  int ipfree = 0, nfree = 0;
  gSAFE.IPSWSA = 3;
  ADDF04(1, 1, pmark, 6, nmark, 30, 5, 0, 9, ipfree, nfree);
  const auto out = printed();
  ASSERT_EQ(gSAFE.IERR, 0) << [&] { std::string t; for (auto& l : out) t += l + "\n"; return t; }();
  auto at = [&](const std::string& l) {
    const auto it = std::find(out.begin(), out.end(), l);
    EXPECT_NE(it, out.end()) << "missing: '" << l << "'";
    return it == out.end() ? size_t{0} : static_cast<size_t>(it - out.begin());
  };
  auto values = [](std::initializer_list<int> v) {
    std::string s;
    for (const int x : v) s += iw(x, 10);
    return s;
  };
  const std::string saveHead = "     ENTERING SAVE04 : ISFILE=   1 MARK=    0    4 NMASK= 12 MASK=";
  const size_t e = at(saveHead + values({11, 0, 0, 20, p, 5, 11, 0, 0, 20}));
  EXPECT_EQ(out[e - 1], "");
  EXPECT_EQ(out[e + 1], std::string(saveHead.size(), ' ') + values({p + 5, 5}));
  std::string saved = "     SAVED FREE CD OR MD";
  saved = saved + std::string(43 - saved.size(), ' ') + "WITH MASK=";
  ASSERT_EQ(saved.find("WITH MASK="), 43u);
  const size_t s1 = at(saved + "     11      0      0     20" + iw(p, 7) + "      5");
  EXPECT_NE(out[s1 - 1], "");
  at(saved + "     11      0      0     20" + iw(p + 5, 7) + "      5");
  const size_t leave = at("     LEAVING SAVE04");
  EXPECT_EQ(out[leave - 1], "");
  const size_t done = at("     FINISHED SAVING OF RECORD WITH MARK(1)=     0 MARK(2)=     4");
  EXPECT_EQ(out[done - 1], "");
  const size_t a = at("  ENTERING ADDF04 : IFLAG=  1 IARR= 30 IFILE=  5 IAF=  0 IAFREE=  9 NPMARK=   1 NNMARK=   6");
  EXPECT_EQ(out[a - 1], "");
  EXPECT_EQ(out[a + 1], "  -LDSTOP      0");
  EXPECT_EQ(out[a + 2], "");
  EXPECT_EQ(out[a + 3], "      MPMARK=" + values({0, 4}));
  EXPECT_EQ(out[a + 4], "");
  EXPECT_EQ(out[a + 5], "      MNMARK=" + values({1, 1, 2, 2, 3, 3, 4, 4, 5, 5}));
  EXPECT_EQ(out[a + 6], "             " + values({6, 6}));
  const size_t acc = at("     SAVE RECORD WITH ID. MARK         0         4 ACCEPTED");
  EXPECT_NE(out[acc - 1], "");
  std::string loaded = "     LOADED FREE CD OR MD";
  loaded = loaded + std::string(44 - loaded.size(), ' ') + "WITH MASK=";
  ASSERT_EQ(loaded.find("WITH MASK="), 44u);
  const std::string l1 = loaded + "     11      0      0     30";
  const auto it = std::find_if(out.begin(), out.end(), [&](const std::string& l) { return l.rfind(l1, 0) == 0; });
  ASSERT_NE(it, out.end());
  EXPECT_EQ(it->size(), l1.size() + 14);
  EXPECT_NE(*(it - 1), "");
  at("     SAVE RECORD WITH ID. MARK         0         4 LOADED");
  const size_t fin = at("     FINISHED LOADING OF FILE  1");
  EXPECT_EQ(out[fin - 1], "");
  EXPECT_EQ(out[fin + 1], "     NO. OF RECORDS LOADED   :    1");
  EXPECT_EQ(out[fin + 2], "     NO. OF RECORDS IGNORED  :    0");
  EXPECT_EQ(out[fin + 3], "     NO. OF RECORDS IN ERROR :    0");
  EXPECT_EQ(out[fin + 4], "     LEAVING ADDF04 : IPFREE=" + iw(ipfree, 8) + " NFREE=    12");
}
