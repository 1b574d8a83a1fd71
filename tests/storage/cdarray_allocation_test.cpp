// CD-arrays, the allocation account with its free lists, and area fills.
#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "storage_test_support.h"

using namespace storagetest;
using namespace dhs;

namespace {

class CdArrayTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    installFaultyDisk();
    gSAFE.IPSWMD = -1;
    gSAFE.IPSWAL = -1;
    gSAFE.IPSWCD = -1;
  }
};
using AllocationTest = CdArrayTest;

int masterWord(long long addr) {
  int v = 0, ip = static_cast<int>(addr);
  IBRD02(masterEntry(), 1, &v, ip);
  return v;
}

std::vector<int> cdWords(long long addr, int n) {
  std::vector<int> v(static_cast<size_t>(n));
  int ip = static_cast<int>(addr);
  IBRD02(cdFileEntry(), n, v.data(), ip);
  return v;
}

struct AccountView {
  int status, ipsl1, ipsl2, ipl1, ipl2, iplu, iprfi;
  std::vector<std::pair<int, int>> entries;  // non-empty free-list entries
  int pages = 0;
};

AccountView account(int f) {
  AccountView a{};
  int w[10];
  int ip = 10 * f + 1;
  NCDR01(10, ip, 10, w);
  a.status = w[0];
  a.ipsl1 = w[2];
  a.ipsl2 = w[3];
  a.ipl1 = w[4];
  a.ipl2 = w[5];
  a.iplu = w[6];
  a.iprfi = w[7];
  for (int B = a.iprfi; B > 0; B = ICDR00(10, B)) {
    ++a.pages;
    const int c = ICDR00(10, B + 1);
    for (int k = 1; k <= c; ++k) {
      const int s = ICDR00(10, B + 2 * k), e = ICDR00(10, B + 2 * k + 1);
      if (e - s >= 1) a.entries.push_back({s, e});
    }
  }
  return a;
}

// Every word of CD-array 10 that the account of file f and its pages use.
std::vector<int> accountImage(int f) {
  std::vector<int> img;
  int w[10];
  int ip = 10 * f + 1;
  NCDR01(10, ip, 10, w);
  img.assign(w, w + 10);
  for (int B = w[7]; B > 0; B = ICDR00(10, B)) {
    std::vector<int> page(1021);
    int p = B;
    NCDR01(10, p, 1021, page.data());
    img.insert(img.end(), page.begin(), page.end());
  }
  return img;
}

}  // namespace

TEST_F(CdArrayTest, BlocksDirectoriesAndElements) {
  openStore({1}, 12);
  ASSERT_EQ(gSAFE.IERR, 0);
  const int R = cdRecord(3);
  EXPECT_EQ(IWRB01(3, 1021, R), 1020);
  EXPECT_EQ(IWRB01(3, 1022, R), 0);
  // Element 5000 of an empty array: blocks 0-4 linked both ways, root slots 4-8.
  int ip = 5000;
  SCDW00(4, ip, 77);
  EXPECT_EQ(ip, 5001);
  EXPECT_EQ(W(cdRecord(4)), 5000);
  const long long root = 3LL * 1024 + 1;
  std::vector<int> addr;
  for (int k = 0; k < 5; ++k) addr.push_back(masterWord(root + 3 + k));
  const int firsts[5] = {1, 1022, 2043, 3064, 4085};
  for (int k = 0; k < 5; ++k) {
    ASSERT_GT(addr[static_cast<size_t>(k)], 0) << k;
    const auto head = cdWords(addr[static_cast<size_t>(k)], 3);
    EXPECT_EQ(head[0], firsts[k]);
    EXPECT_EQ(head[1], k == 0 ? 0 : addr[static_cast<size_t>(k - 1)]);
    EXPECT_EQ(head[2], k == 4 ? 0 : addr[static_cast<size_t>(k + 1)]);
  }
  EXPECT_EQ(masterWord(root + 8), 0);
  EXPECT_EQ(ICDR00(4, 4999), 0);
  EXPECT_EQ(ICDR00(4, 5000), 77);
  EXPECT_EQ(ICDR00(4, 1), 0);
  // Element 1021 x 1021 + 1 needs a second directory sector.
  ip = 1021 * 1021 + 1;
  SCDW00(5, ip, 5);
  const int second = masterWord(4LL * 1024 + 3);
  EXPECT_EQ(second, 12 * 1024 + 1);
  EXPECT_EQ(masterWord(second + 1), 4 * 1024 + 1);
  EXPECT_EQ(ICDR00(5, 1021 * 1021 + 1), 5);
  EXPECT_EQ(gSAFE.IERR, 0);
  // Beyond the length.
  EXPECT_EQ(ICDR00(4, 5001), 0);
  EXPECT_EQ(gSAFE.IERR, -3);
  gSAFE.IERR = 0;
  std::vector<int> two(2);
  ip = 5000;
  NCDR01(4, ip, 2, two.data());
  EXPECT_EQ(gSAFE.IERR, -3);
  EXPECT_TRUE(contains(printed(), " *** Attempt to read outside written data."));
}

// A block address beyond the CD file's written words (a damaged link in a
// block header, then a damaged directory slot): the read is refused (-20),
// IWRB01 warns with the running total and finds the block through the
// directory; refusals beyond -1000 in total end with -2.
TEST_F(CdArrayTest, RefusedBlockReadsGoToTheDirectory) {
  openStore({1}, 30);
  ASSERT_EQ(gSAFE.IERR, 0);
  std::vector<int> data(3000);
  for (int i = 0; i < 3000; ++i) data[static_cast<size_t>(i)] = 5 * i + 2;
  int ip = 1;
  NCDW01(20, ip, 3000, data.data());
  CLOS02();  // the blocks on file, the pool empty
  ASSERT_EQ(gSAFE.IERR, 0);
  const int R = cdRecord(20);
  EXPECT_EQ(ICDR00(20, 1), 2);  // block 0 back in a buffer of the chain
  const int beyond = entryWord(cdFileEntry(), 9) + 10 * 1024 + 1;
  bufData(nextOf(R))[2] = beyond;  // its link to block 1, damaged in memory
  EXPECT_EQ(ICDR00(20, 1022), data[1021]);
  EXPECT_EQ(gSAFE.IERR, 0);

  // The directory itself names a block beyond the written words.
  CLOS02();
  const int slot = (20 - 1) * 1024 + 1 + 3 + 2;  // block 2 of CD-array 20
  ip = slot;
  IBWT02(masterEntry(), 1, &beyond, ip);
  EXPECT_EQ(ICDR00(20, 2500), 0);
  EXPECT_EQ(gSAFE.IERR, -1);
  const std::vector<std::string> out = printed();
  const std::vector<std::string> warning = {" *** WARNING FROM IWRB01 ***", "     FLAG =-20",
                                            "     INPUT ARGUMENTS : IA=  20 JJ=    1022 INDI=" + iw(R, 5)};
  EXPECT_NE(std::search(out.begin(), out.end(), warning.begin(), warning.end()), out.end());
  // One refusal above, 50 more here (-40 to -1020).
  EXPECT_EQ(std::count(out.begin(), out.end(), " *** WARNING FROM IWRB01 ***"), 51);
  EXPECT_NE(std::find(out.begin(), out.end(), "     FLAG =***"), out.end());
  const std::vector<std::string> failure = {" *** ERROR RETURN FROM IWRB01 ***", "     ERROR FLAG = -2",
                                            "     INPUT ARGUMENTS : IA=  20 JJ=    2500 INDI=" + iw(R, 5)};
  EXPECT_NE(std::search(out.begin(), out.end(), failure.begin(), failure.end()), out.end());
}

TEST_F(CdArrayTest, AreasFillsAndTheAccountPage) {
  openStore({1, 1, 1, 1, 1, 1, 1}, 99);
  ASSERT_EQ(gSAFE.IERR, 0);
  // P0 for NWR 1024, 7 MD-files and 99 CD-arrays.
  EXPECT_EQ(ICDR00(10, 18), 1022);
  EXPECT_EQ(ICDR00(10, 28), 1022 + 1021);
  EXPECT_EQ(ICDR00(10, 10), 81);
  EXPECT_EQ(ICDR00(10, 81 + 9), 1022 + 7 * 1021);
  const int P = IACD03(20, 0);
  EXPECT_EQ(P, 1);
  EXPECT_EQ(IACD03(20, 10), P);
  EXPECT_EQ(IACD03(20, 10), P + 10);
  EXPECT_EQ(IACD03(20, 0), P + 20);
  RECD03(20, P + 10, 10);
  EXPECT_EQ(IACD03(20, 0), P + 10);
  // P..P+10 is now the last area allocated, so its release lowers the pointer.
  RECD03(20, P, 10);
  EXPECT_EQ(IACD03(20, 0), P);
  RECD03(20, P + 15, 10);
  EXPECT_EQ(gSAFE.IERR, -3);
  EXPECT_TRUE(contains(printed(), "     FIRST FREE ELEMENT IN CD-ARRAY:     1"));
}

TEST_F(CdArrayTest, FillsInPiecesOf300) {
  openStore({1}, 12);
  haldutest::UnitCapture trace(77);
  gSAFE.IW = 77;
  gSAFE.IPSWCD = 2;
  int ip = 1;
  CDAC01(11, ip, 650, 4);
  gSAFE.IW = 6;
  gSAFE.IPSWCD = -1;
  EXPECT_EQ(ip, 651);
  int n = 0;
  std::vector<std::string> sizes;
  for (const auto& l : trace.textLines()) {
    if (l.find("ENTERING NCDW01") != std::string::npos) sizes.push_back(l.substr(l.size() - 6));
  }
  EXPECT_EQ(sizes, (std::vector<std::string>{"   300", "   300", "    50"}));
  for (int e = 1; e <= 650; ++e) n += ICDR00(11, e) == 4;
  EXPECT_EQ(n, 650);
}

// Random reads and writes over many CD-arrays against a map.
TEST_F(CdArrayTest, RandomElementsMatchAReference) {
  const unsigned seed = 977;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  openStore({1}, 30, 40000);  // a small pool: blocks are evicted and read back
  std::map<std::pair<int, int>, int> ref;
  std::vector<int> len(31, 0);
  std::vector<int> buf;
  for (int step = 0; step < 3000; ++step) {
    const int ia = 11 + static_cast<int>(rng() % 20);
    const int op = static_cast<int>(rng() % 4);
    const int ip0 = 1 + static_cast<int>(rng() % (rng() % 8 == 0 ? 1100000 : 5000));
    const int n = 1 + static_cast<int>(rng() % 2500);
    if (op == 0) {
      buf.resize(static_cast<size_t>(n));
      for (auto& x : buf) x = static_cast<int>(rng());
      int ip = ip0;
      NCDW01(ia, ip, n, buf.data());
      for (int k = 0; k < n; ++k) ref[{ia, ip0 + k}] = buf[static_cast<size_t>(k)];
      len[static_cast<size_t>(ia)] = std::max(len[static_cast<size_t>(ia)], ip0 + n - 1);
    } else if (op == 1) {
      int ip = ip0;
      const int v = static_cast<int>(rng());
      SCDW00(ia, ip, v);
      ref[{ia, ip0}] = v;
      len[static_cast<size_t>(ia)] = std::max(len[static_cast<size_t>(ia)], ip0);
    } else if (op == 2) {
      int ip = ip0;
      const int v = static_cast<int>(rng() % 100);
      const int m = n % 700;
      CDAC01(ia, ip, m, v);
      for (int k = 0; k < m; ++k) ref[{ia, ip0 + k}] = v;
      if (m > 0) len[static_cast<size_t>(ia)] = std::max(len[static_cast<size_t>(ia)], ip0 + m - 1);
    } else {
      const int L = len[static_cast<size_t>(ia)];
      if (L == 0) continue;
      const int start = 1 + static_cast<int>(rng() % L);
      const int m = std::min(n, L - start + 1);
      buf.assign(static_cast<size_t>(m), -1);
      int ip = start;
      NCDR01(ia, ip, m, buf.data());
      for (int k = 0; k < m; ++k) {
        const auto it = ref.find({ia, start + k});
        ASSERT_EQ(buf[static_cast<size_t>(k)], it == ref.end() ? 0 : it->second) << "step " << step;
      }
    }
    ASSERT_EQ(gSAFE.IERR, 0) << "step " << step;
  }
  for (int ia = 11; ia <= 30; ++ia) EXPECT_EQ(W(cdRecord(ia)), len[static_cast<size_t>(ia)]);
}

TEST_F(CdArrayTest, WriteFailuresOfTheCdFileStopTheLibrary) {
  openStore({1}, 12, 20000);
  std::vector<int> big(30000, 3);
  faults().writeBudget = 0;
  int ip = 1;
  NCDW01(11, ip, 30000, big.data());  // evicts changed blocks onto a full disk
  EXPECT_EQ(gSAFE.IERR, -1);
  faults().writeBudget = -1;
  ip = 1;
  NCDW01(11, ip, 10, big.data());
  EXPECT_EQ(gSAFE.IERR, -1);  // sticky until the library is opened again
  EXPECT_EQ(ICDR00(11, 1), 0);
}

TEST_F(AllocationTest, FirstAreasAndRoundingUnits) {
  openStore({1024, 1});
  int f = 1;
  EXPECT_EQ(IAMD03(f, 1), 1025);
  EXPECT_EQ(account(1).ipl1, 2049);
  EXPECT_EQ(IAMD03(f, 1025), 2049);
  EXPECT_EQ(account(1).ipl1, 2049 + 2048);
  f = 2;
  EXPECT_EQ(IAMS03(f, 10), 1025);
  EXPECT_EQ(IAMS03(f, 10), 1035);
  EXPECT_EQ(gSAFE.IERR, 0);
  // An entry without a file has no rounding unit: refused.
  const int length = slotWord(2, 15);
  slotWord(2, 15) = 0;
  f = 2;
  EXPECT_EQ(IAMD03(f, 1), 0);
  EXPECT_EQ(gSAFE.IERR, -2);
  slotWord(2, 15) = length;
}

TEST_F(AllocationTest, ReleasesMergeAndRefuse) {
  gSAFE.IPSWAL = 0;
  openStore({1024});
  int f = 1;
  const int a = IAMD03(f, 1000), b = IAMD03(f, 1000);
  REMD03(1, a, 1000);
  EXPECT_EQ(gSAFE.IERR, 0);
  AccountView v = account(1);
  EXPECT_EQ(v.ipsl1, a);
  EXPECT_EQ(v.ipsl2, a + 1024);
  REMD03(1, b, 1000);
  v = account(1);
  EXPECT_EQ(v.ipl1, a);
  EXPECT_EQ(v.ipsl1, 0);
  EXPECT_TRUE(v.entries.empty());
  // A second release of the same area changes nothing.
  const auto before = accountImage(1);
  REMD03(1, b, 1000);
  EXPECT_EQ(gSAFE.IERR, 1);
  EXPECT_EQ(accountImage(1), before);
  // The area of A's size comes back at A's pointer.
  const int a2 = IAMD03(f, 1000), b2 = IAMD03(f, 1000);
  REMD03(1, a2, 1000);
  EXPECT_EQ(IAMD03(f, 1000), a2);
  REMD03(1, b2, 1000);
  EXPECT_EQ(account(1).ipl1, b2);
  // A pointer off the rounding unit: -2 and the dump.
  REMD03(1, a2 + 1, 1000);
  EXPECT_EQ(gSAFE.IERR, -2);
  const auto out = printed();
  EXPECT_TRUE(contains(out, "     Attempt to release area that was not allocated."));
  EXPECT_TRUE(contains(out, " Dump of allocation account of file  1"));
}

TEST_F(AllocationTest, EightyPercentAndTheFallback) {
  gSAFE.IPSWAL = 0;
  openStore({1, 1});
  // Small limits: files of 20000 words each.
  for (int f = 1; f <= 2; ++f) {
    int ip = 10 * f + 6;
    SCDW00(10, ip, 20001);
  }
  int f = -1;
  EXPECT_EQ(IAMS03(f, 15000), 1025);
  EXPECT_EQ(f, 1);
  f = -1;
  EXPECT_EQ(IAMS03(f, 1000), 1025);  // file 1 is past 80 %: file 2
  EXPECT_EQ(f, 2);
  EXPECT_EQ(gSAFE.IERR, 0);
  f = 2;
  EXPECT_EQ(IAMS03(f, 14000), 2025);
  f = -1;
  EXPECT_EQ(IAMS03(f, 3000), 16025);  // both past 80 %: the end of file 1
  EXPECT_EQ(gSAFE.IERR, 3);
  EXPECT_EQ(f, 1);
  f = -1;
  EXPECT_EQ(IAMS03(f, 1), 19025);
  EXPECT_EQ(gSAFE.IERR, 3);
  int count = 0;
  for (const auto& l : printed()) count += l.find("* WARNING from IAMS03 *") != std::string::npos;
  EXPECT_EQ(count, 1);
}

TEST_F(AllocationTest, NoRoomReportAndProtection) {
  gSAFE.IPSWAL = 0;
  openStore({1});
  int f = 1;
  EXPECT_EQ(IAMD03(f, 2147483000), 0);
  EXPECT_EQ(gSAFE.IERR, -3);
  const auto out = printed();
  EXPECT_TRUE(contains(out, "     allocation limit          2147483641 corresponding to        16GB file size."));
  EXPECT_TRUE(contains(out, "     Largest integer pointer is          2147483647 on the current processor."));
  EXPECT_TRUE(contains(out, "     Previous allocation plus the present request will exceed"));
  gSAFE.IERR = 0;
  int ip = 11;
  SCDW00(10, ip, 3);  // protected against writing
  f = 1;
  EXPECT_EQ(IAMD03(f, 1), 0);
  EXPECT_EQ(gSAFE.IERR, -319);
}

TEST_F(AllocationTest, A510thFreeAreaOpensASecondPage) {
  openStore({1});
  int f = 1;
  std::vector<int> areas;
  for (int i = 0; i < 1024; ++i) areas.push_back(IAMS03(f, 1));
  for (int i = 1; i < 1024; i += 2) REMS03(1, areas[static_cast<size_t>(i)], 1);
  ASSERT_EQ(gSAFE.IERR, 0);
  const AccountView v = account(1);
  // The top area lowered the end; the one below it is the slot; 510
  // entries fill one page (509) and open a second.
  EXPECT_EQ(v.ipl1, areas[1023]);
  EXPECT_EQ(v.entries.size(), 510u);
  EXPECT_EQ(v.pages, 2);
  EXPECT_EQ(v.ipsl1, areas[1021]);
  // Using up the slot makes the highest entry the slot.
  EXPECT_EQ(IAMS03(f, 1), areas[1021]);
  EXPECT_EQ(account(1).ipsl1, areas[1019]);
}

// Randomized model test of allocation and release.
TEST_F(AllocationTest, RandomAllocationsKeepTheInvariants) {
  for (const unsigned seed : {11u, 12u, 13u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    reset_storage_state();
    installFaultyDisk();
    gSAFE.IPSWMD = gSAFE.IPSWAL = gSAFE.IPSWCD = -1;
    openStore({1, 1});
    std::mt19937 rng(seed);
    std::map<std::pair<int, int>, int> live;  // (file, start) -> length in words
    for (int step = 0; step < 1500; ++step) {
      const int op = static_cast<int>(rng() % 10);
      if (op < 5 || live.empty()) {
        int f = rng() % 3 == 0 ? -1 : 1 + static_cast<int>(rng() % 2);
        const int n = 1 + static_cast<int>(rng() % 3000);
        const int p = IAMS03(f, n);
        ASSERT_GE(gSAFE.IERR, 0);
        ASSERT_GT(p, 0);
        live[{f, p}] = n;
      } else if (op < 8) {
        auto it = live.begin();
        std::advance(it, rng() % live.size());
        REMS03(it->first.first, it->first.second, it->second);
        ASSERT_EQ(gSAFE.IERR, 0) << "step " << step;
        live.erase(it);
      } else {
        // A refused release: a double release or one inside a free area.
        const int f = 1 + static_cast<int>(rng() % 2);
        const AccountView v = account(f);
        std::vector<std::pair<int, int>> frees = v.entries;
        if (v.ipsl2 > v.ipsl1) frees.push_back({v.ipsl1, v.ipsl2});
        if (frees.empty()) continue;
        const auto fr = frees[rng() % frees.size()];
        const int start = fr.first + static_cast<int>(rng() % (fr.second - fr.first));
        const int n = 1 + static_cast<int>(rng() % (fr.second - start));
        const auto before = accountImage(f);
        REMS03(f, start, n);
        ASSERT_EQ(gSAFE.IERR, 1) << "step " << step;
        ASSERT_EQ(accountImage(f), before) << "step " << step;
        gSAFE.IERR = 0;
      }
      // Invariants: live and free areas tile [IPLU, IPL1) without touching frees.
      for (int f = 1; f <= 2; ++f) {
        const AccountView v = account(f);
        std::vector<std::pair<int, int>> all, frees = v.entries;
        if (v.ipsl2 > v.ipsl1) {
          for (const auto& e : v.entries) ASSERT_LT(e.first, v.ipsl1);
          frees.push_back({v.ipsl1, v.ipsl2});
        }
        for (const auto& fr : frees) all.push_back(fr);
        for (const auto& [key, n] : live) {
          if (key.first == f) all.push_back({key.second, key.second + n});
        }
        std::sort(all.begin(), all.end());
        std::sort(frees.begin(), frees.end());
        int at = v.iplu;
        for (const auto& a : all) {
          ASSERT_EQ(a.first, at) << "step " << step << " file " << f;
          at = a.second;
        }
        ASSERT_EQ(at, v.ipl1) << "step " << step;
        for (size_t i = 1; i < frees.size(); ++i) ASSERT_LT(frees[i - 1].second, frees[i].first);
        if (!frees.empty()) {
          ASSERT_LT(frees.back().second, v.ipl1);
        }
      }
    }
  }
}

TEST_F(AllocationTest, FillsAndWrittenLengths) {
  openStore({1024, 1});
  int f = 1;
  const int area = IAMD03(f, 3000);
  faults().log.clear();
  int ip = area;
  MDAC02(1, ip, 3000, 1.5f);
  EXPECT_EQ(ip, area + 3000);
  std::vector<float> back(3000);
  ip = area;
  MARD02(1, ip, 3000, back.data());
  EXPECT_EQ(std::count(back.begin(), back.end(), 1.5f), 3000);
  ip = area;
  MDCI02(1, ip, 3000, 0);
  ip = area;
  MARD02(1, ip, 3000, back.data());
  EXPECT_EQ(std::count(back.begin(), back.end(), 0.0f), 3000);
  ip = area;
  MDAC02(1, ip, 0, 2.0f);
  EXPECT_EQ(ip, area);
  EXPECT_EQ(IFNW03(1, 1), area + 2999);
  EXPECT_EQ(IFNW03(3, 3), 3);
  EXPECT_EQ(gSAFE.IERR, -1);
  gSAFE.IERR = 0;
  EXPECT_EQ(IFNW03(1, 3), 1024 * 99);
  EXPECT_EQ(IARL02(19), entryWord(19, 1));
}
