// Supermatrix areas, their block numbering and release.
#include <cstdio>

#include "storage_test_support.h"

using namespace storagetest;
using namespace dhs;

namespace {

class SupermatrixTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    installFaultyDisk();
    gSAFE.IPSWCD = gSAFE.IPSWMD = gSAFE.IPSWAL = gSAFE.IPSWSA = -1;
    openStore({1, 1}, 30);
  }
  // A descriptor of `type` in CD-array 20 and its directory flags in 21.
  int describe(int type, const std::vector<int>& rows, const std::vector<int>& cols, const std::vector<int>& flags) {
    const int ipma = IACD03(21, static_cast<int>(flags.size()) + 2);
    std::vector<int> dir = {0, 0};
    dir.insert(dir.end(), flags.begin(), flags.end());
    int ip = ipma;
    NCDW01(21, ip, static_cast<int>(dir.size()), dir.data());
    std::vector<int> d = {77, 78, type, 21, ipma, static_cast<int>(rows.size()) - 1,
                          type == 5 ? static_cast<int>(cols.size()) - 1 : -1};
    d.insert(d.end(), rows.begin(), rows.end());
    if (type == 5) d.insert(d.end(), cols.begin(), cols.end());
    const int at = IACD03(20, static_cast<int>(d.size()));
    ip = at;
    NCDW01(20, ip, static_cast<int>(d.size()), d.data());
    directory_ = ipma;
    return at;
  }
  std::vector<int> entries(int n) {
    std::vector<int> e(static_cast<size_t>(n + 2));
    int ip = directory_;
    NCDR01(21, ip, n + 2, e.data());
    return e;
  }
  int directory_ = 0;
};

}  // namespace

TEST_F(SupermatrixTest, BlockNumbering) {
  int err = 0;
  const int expected[3][3] = {{1, 2, 4}, {2, 3, 5}, {4, 5, 6}};
  for (int i = 1; i <= 3; ++i) {
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(INDX29(i, k, 3, 3, 4, 1, err), expected[i - 1][k - 1]) << i << k;
  }
  EXPECT_EQ(INDX29(2, 3, 2, 3, 5, 1, err), 6);
  EXPECT_EQ(INDX29(2, 3, 2, 3, 5, 2, err), 6);
  EXPECT_EQ(INDX29(1, 2, 2, 3, 5, 1, err), 3);
  EXPECT_EQ(INDX29(1, 2, 2, 3, 5, 2, err), 2);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(INDX29(1, 2, 3, 3, 3, 1, err), 0);
  EXPECT_EQ(err, -1);
  EXPECT_TRUE(contains(printed(), "     I =  1   K =  2   ITYP =  3"));
}

TEST_F(SupermatrixTest, AllocationFlagsAndRelease) {
  // Type 4, three row partitions of 2, 3 and 4 rows; flags for its 6 blocks.
  const int at = describe(4, {1, 3, 6, 10}, {}, {1, 0, 1, -7, 1, 1});
  int f = 1;
  ALSM03(20, at, f);
  ASSERT_EQ(gSAFE.IERR, 0);
  const auto e = entries(6);
  EXPECT_EQ(e[0], 1);
  EXPECT_EQ(e[3], 0);   // a zero block has no area
  EXPECT_LT(e[5], 0);   // a temporarily zero block owns its area
  // Areas of 4, 9, 8 and 16 reals (sizes s(i) x s(j)), one word each on a request-1 file.
  EXPECT_EQ(e[2], 1025);
  EXPECT_EQ(e[4], 1025 + 4);
  EXPECT_EQ(-e[5], 1025 + 4 + 9);
  EXPECT_EQ(e[6], 1025 + 4 + 9 + 8);
  EXPECT_EQ(e[7], 1025 + 4 + 9 + 8 + 12);
  int stored = 0, allocated = 0;
  PSMS05(20, at, 1, stored, allocated);
  EXPECT_EQ(stored, 4 + 9 + 12 + 16);
  EXPECT_EQ(allocated, 4 + 9 + 8 + 12 + 16);
  RESM03(20, at);
  ASSERT_EQ(gSAFE.IERR, 0);
  int w[10];
  int ip = 11;
  NCDR01(10, ip, 10, w);
  EXPECT_EQ(w[4], 1025);  // every area is back
  EXPECT_EQ(IACD03(20, 0), at);  // the descriptor words were released
  // Types 0 and 1: three descriptor words cleared and released.
  const int t0 = IACD03(20, 3);
  int p = t0;
  const int d0[3] = {5, 6, 1};
  NCDW01(20, p, 3, d0);
  RESM03(20, t0);
  EXPECT_EQ(ICDR00(20, t0 + 2), 0);
  EXPECT_EQ(IACD03(20, 0), t0);
}

// The descriptor print: identification and type; for the partitioned types
// the CD-array, pointer and partition counts and the pointers, twelve to a
// line with continuation lines under the first value; for type 105 the
// file; nothing more for the others. PSMS05 prints it from option 2 on.
TEST_F(SupermatrixTest, DescriptorPrint) {
  const int at = describe(4, {1, 3, 6, 10}, {}, {1, 0, 1, -7, 1, 1});
  int f = 1;
  ALSM03(20, at, f);
  ASSERT_EQ(gSAFE.IERR, 0);
  int stored = 0, allocated = 0;
  PSMS05(20, at, 2, stored, allocated);
  ASSERT_EQ(gSAFE.IERR, 0);
  char pointer[8];
  std::snprintf(pointer, sizeof pointer, "%6d", directory_);
  // Type 5: 13 row partitions (14 pointers) and 2 column partitions.
  std::vector<int> d5 = {3, 4, 5, 22, 9, 13, 2};
  for (int i = 0; i < 14; ++i) d5.push_back(10 * i + 1);
  for (int v : {1, 7, 12}) d5.push_back(v);
  PMDI05(d5.data());
  const int d105[7] = {8, 9, 105, 2, 33, 4, 5};
  PMDI05(d105);
  const int d1[3] = {123456, 1, 1};
  PMDI05(d1);
  const std::vector<std::string> expected = {
      "     CD ARRAY CONTAINING MDI    :                 20",
      "     POINTER TO MDI             :" + std::string(6 - std::to_string(at).size(), ' ') + std::to_string(at),
      "     IDENTIFICATION             :    77    78",
      "     SUPERMATRIX TYPE           :     4",
      "     CD ARRAY NO. CONTAINING MA :                  21",
      "     POINTER WITHIN CD ARRAY    :" + std::string(pointer),
      "     ROW PARTITIONS             :     3",
      "     COLUMN PARTITIONS          :    -1",
      "     ROWWISE POINTERS           :     1     3     6    10",
      "     FILE NUMBER                :     1",
      "     MATRIX       41 WORDS STORED,      49 WORDS ALLOCATED",
      "     IDENTIFICATION             :     3     4",
      "     SUPERMATRIX TYPE           :     5",
      "     CD ARRAY NO. CONTAINING MA :                  22",
      "     POINTER WITHIN CD ARRAY    :     9",
      "     ROW PARTITIONS             :    13",
      "     COLUMN PARTITIONS          :     2",
      "     ROWWISE POINTERS           :     1    11    21    31    41    51    61    71    81    91   101   111",
      std::string(33, ' ') + "   121   131",
      "     COLUMNWISE POINTERS        :     1     7    12",
      "     IDENTIFICATION             :     8     9",
      "     SUPERMATRIX TYPE           :   105",
      "     FILE NUMBER                :     2",
      "     IDENTIFICATION             :123456     1",
      "     SUPERMATRIX TYPE           :     1"};
  EXPECT_EQ(printed(), expected);
}

TEST_F(SupermatrixTest, DescriptorChecks) {
  gSAFE.IPSWAL = 0;
  const int bad = describe(2, {2, 4}, {}, {1});
  int f = 1;
  ALSM03(20, bad, f);
  EXPECT_EQ(gSAFE.IERR, -3);
  gSAFE.IERR = 0;
  const int limit = gSAFE.MAXSUB * gSAFE.MAXSUB;
  const int ok = describe(2, {1, 1 + limit}, {}, {1});
  ALSM03(20, ok, f);
  EXPECT_EQ(gSAFE.IERR, 0);
  const int over = describe(2, {1, 2 + limit}, {}, {1});
  ALSM03(20, over, f);
  EXPECT_EQ(gSAFE.IERR, -3);
  const auto out = printed();
  EXPECT_TRUE(contains(out, "     DUMP OF MDI OF THE SUPERMATRIX IS ATTEMPTED"));
  EXPECT_TRUE(contains(out, "     MATRIX OF ROW PARTITIONS"));
}

TEST_F(SupermatrixTest, AFullFileMovesEveryBlockToTheNext) {
  // File 1 past 80 % after two blocks of 400: the third moves all to file 2.
  int ip = 16;
  SCDW00(10, ip, 2001);
  const int at = describe(2, {1, 401, 801, 1201}, {}, {1, 1, 1});
  int f = -1;
  ALSM03(20, at, f);
  ASSERT_EQ(gSAFE.IERR, 0);
  EXPECT_EQ(f, 2);
  const auto e = entries(3);
  EXPECT_EQ(e[0], 2);
  EXPECT_EQ(e[2], 1025);
  EXPECT_EQ(e[3], 1425);
  EXPECT_EQ(e[4], 1825);
  int w[10];
  ip = 11;
  NCDR01(10, ip, 10, w);
  EXPECT_EQ(w[4], 1025);  // file 1 free again
}
