// Saving and loading free data on the save files.
#include <random>

#include "storage_test_support.h"

using namespace storagetest;
using namespace dhs;

namespace {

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
  const int pmark[2] = {0, 1};
  int ipfree = 0, nfree = 0;
  ADDF04(3, 1, pmark, 0, nullptr, 0, 5, 0, 9, ipfree, nfree);
  ASSERT_EQ(gSAFE.IERR, 0);
  EXPECT_EQ(nfree, 6);
  std::vector<int> list(6);
  int ip = ipfree;
  NCDR01(9, ip, 6, list.data());
  EXPECT_EQ(list[0], 12);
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
  SAVE04(-1, mark, 6, mask);  // MD data left out: the control block only
  ASSERT_EQ(gSAFE.IERR, 0);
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
  ADDF04(-1, 1, pmark, 0, nullptr, 0, 1, 0, 9, ipfree, nfree);
  EXPECT_LT(gSAFE.IERR, 0);
  EXPECT_TRUE(contains(printed(), " *** ERROR IN CODE ADDF04, SAVE FILE CONTAINS MD DATA"));
}

TEST_F(SaveLoadTest, TheStorageAdministrationMustMatch) {
  open();
  const int mark[2] = {0, 1};
  const int mask[6] = {13, 0, 0, 0, 0, 0};
  SAVE04(1, mark, 6, mask);
  ASSERT_EQ(gSAFE.IERR, 0);
  gSAFE.entryLength = 20;  // a different configuration
  const int pmark[2] = {0, 0};
  int ipfree = 0, nfree = -1;  // IFLAG < 0 and LDSTOP < 0: restore
  ADDF04(-1, 1, pmark, 0, nullptr, 0, 1, 0, 9, ipfree, nfree);
  gSAFE.entryLength = 19;
  EXPECT_TRUE(contains(printed(), " *** ERROR IN DATA FROM SAVE FILE ***"));
}

TEST_F(SaveLoadTest, TooManyRecordsInErrorEndTheLoad) {
  open();
  writeArea(5, 1, 5);
  const int mark[2] = {0, 1};
  const int mask[6] = {12, 0, 0, 5, area_, 1};
  for (int r = 0; r < 1001; ++r) SAVE04(-3, mark, 6, mask);
  ASSERT_EQ(gSAFE.IERR, 0);
  const int pmark[2] = {0, 0};
  int ipfree = 0, nfree = 0;
  ADDF04(3, 1, pmark, 0, nullptr, 0, 5, 0, 9, ipfree, nfree);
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
