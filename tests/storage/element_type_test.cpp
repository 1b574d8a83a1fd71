// Element-type data on the save files: masks, saving and loading of basic
// types and superelements, the superelement list and the MARS table.
#include "storage_test_support.h"

using namespace storagetest;
using namespace dhs;

namespace {

// Writes words into CD-array ia from ip.
void put(int ia, int ip, const std::vector<int>& w) { NCDW01(ia, ip, static_cast<int>(w.size()), w.data()); }
std::vector<int> get(int ia, int ip, int n) {
  std::vector<int> w(static_cast<size_t>(n));
  NCDR01(ia, ip, n, w.data());
  return w;
}
// A new area of CD-array ia holding w; returns its pointer.
int area(int ia, const std::vector<int>& w) {
  const int p = IACD03(ia, static_cast<int>(w.size()));
  put(ia, p, w);
  return p;
}

class ElementTypeTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    installFaultyDisk();
  }
  // Five MD-files, 99 CD-arrays, save file 1 direct access and 2 sequential
  // (64-word blocks); the element-type words of the program's start-up.
  void open() {
    gSAFE.IPSWCD = gSAFE.IPSWMD = gSAFE.IPSWAL = gSAFE.IPSWSA = -1;
    const int start[5] = {11, 19, 0, 6, 0};
    std::copy(start, start + 5, gSAFE.elementTypeSave);
    int ncda = 99, nsf = 2, nwr = 0;
    int mnwsr[2] = {64, 64};
    const int mnws[5] = {1, 1, 1, 1, 1}, mcdfu[2] = {8, 9}, mmdfu[5] = {10, 11, 12, 13, 14}, msfu[2] = {-41, 42};
    OPEN00(ncda, 5, nsf, nwr, mnwsr, mnws, mcdfu, mmdfu, msfu);
    ASSERT_EQ(gSAFE.IERR, 0);
    ASSERT_EQ(gSAFE.elementTypeSave[4], 3);
    IACD03(11, 10 * 11);  // room for ten element types
    IACD03(43, 0);
  }
  static int entryAt(int t) { return (t - 1) * 11 + 1; }
  // The lines printed since the last call (the capture starts again).
  std::string takePrinted() {
    std::string t = printedText();
    print_.reset();
    print_ = std::make_unique<haldutest::UnitCapture>(6);
    return t;
  }

  // A supermatrix of type 2 with two row partitions (2 and 1 rows) on
  // MD-file 2, values v, v+1, v+2; returns its descriptor position in CD-array 41.
  int supermatrix(int v) {
    const int dir = area(42, {0, 0, 1, 1});
    const int d = area(41, {0, 0, 2, 42, dir, 2, -1, 1, 3, 4});
    int f = 2;
    ALSM03(41, d, f);
    for (int k = 0; k < 2; ++k) {
      int p = ICDR00(42, dir + 2 + k);
      const std::vector<int> w = k == 0 ? std::vector<int>{v, v + 1} : std::vector<int>{v + 2};
      MAWS02(2, p, static_cast<int>(w.size()), w.data());
    }
    return d;
  }
  // Values of a supermatrix of type 2 made by supermatrix().
  std::vector<int> matrixValues(int d) {
    const std::vector<int> desc = get(41, d, 5);
    const int file = ICDR00(desc[3], desc[4]);
    std::vector<int> v(3);
    int p = ICDR00(desc[3], desc[4] + 2);
    MARS02(file, p, 2, v.data());
    p = ICDR00(desc[3], desc[4] + 3);
    MARS02(file, p, 1, v.data() + 2);
    return v;
  }

  // Basic element type T: record of 110 words (m 100, one triple of 5 words
  // in CD-array 20, supermatrix word 108), a count array, the code-3 arrays,
  // the lists and array of code 101, a supermatrix in entry word 6, and
  // superelement-list entry (seltyp, T, 1, 0).
  void basicType(int T, int seltyp, int seed) {
    const int P = IACD03(12, 110);
    std::vector<int> rec(110, 0);
    for (int k = 4; k <= 104; ++k) rec[static_cast<size_t>(k - 1)] = seed + k;
    rec[1] = 100;
    rec[2] = 1;
    rec[12] = area(13, {0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 3, 2, 0, 0, 0, 0, 0, 0, 0});  // c10 4, c11 3
    rec[31] = area(32, {seed, seed + 1, seed + 2, seed + 3});
    rec[32] = area(33, {seed + 4, seed + 5});
    rec[33] = 2;  // length of the array in CD-array 33
    rec[34] = area(35, {seed + 6, seed + 7, seed + 8});
    // Code 101: a list of one CD area (CD-array 21) at word 57, an empty
    // list at 60, a list of one MD area at 67, an array of 5 words at 69.
    const int cdData = area(21, {seed + 10, seed + 11, seed + 12, seed + 13});
    rec[56] = area(57, {21, cdData, 4});
    rec[59] = 0;
    int f = 3;
    const int md = IAMS03(f, 10);
    std::vector<int> mdWords(10);
    for (int k = 0; k < 10; ++k) mdWords[static_cast<size_t>(k)] = seed * 3 + k;
    int ip = md;
    MAWS02(3, ip, 10, mdWords.data());
    rec[66] = area(67, {3, md, 10});
    rec[68] = area(69, {seed + 20, seed + 21, seed + 22, seed + 23, seed + 24});
    for (int k = 76; k <= 85; ++k) {
      if (k != 76 && k != 77 && k != 82 && k != 84 && k != 85) continue;
      rec[static_cast<size_t>(k - 1)] = 0;
    }
    rec[85] = 3;  // length of the list at 57
    rec[86] = 0;  // list at 60
    rec[87] = 3;  // list at 67
    rec[88] = 5;  // array at 69
    for (int k = 90; k <= 94; ++k) rec[static_cast<size_t>(k - 1)] = 0;
    rec[101] = 0;  // the type's own descriptor position
    rec[104] = 20;  // triple: CD-array 20, pointer, 5 words
    rec[105] = area(20, {seed + 30, seed + 31, seed + 32, seed + 33, seed + 34});
    rec[106] = 5;
    rec[107] = supermatrix(seed + 40);
    put(12, P, rec);
    put(11, entryAt(T), {0, 1, seed, seed + 1, seed + 2, supermatrix(seed + 50), 0, 0, 0, P, 110});
    const int pos = IACD03(43, 4);
    put(43, pos, {seltyp, T, 1, 0});
    gISELTY.NSEL += 1;
    gSAFE.elementTypeLoad[0] = std::max(gSAFE.elementTypeLoad[0], T);
  }

  // Everything of basic type T that a load must bring back, in one list.
  std::vector<int> basicImage(int T) {
    const std::vector<int> e = get(11, entryAt(T), 11);
    const int P = e[9];
    std::vector<int> rec = get(12, P, 110);
    std::vector<int> out(e.begin(), e.begin() + 5);
    auto add = [&](const std::vector<int>& w) { out.insert(out.end(), w.begin(), w.end()); };
    add(matrixValues(e[5]));
    add(get(13, rec[12], 19));
    add(get(32, rec[31], 4));
    add(get(33, rec[32], 2));
    add(get(35, rec[34], 3));
    add(get(20, rec[105], 5));
    add(matrixValues(rec[107]));
    for (int k = 4; k <= 104; ++k) {
      // the record's plain words; pointers of arrays differ after a load
      if (k == 13 || k == 32 || k == 33 || k == 35 || k == 57 || k == 60 || k == 67 || k == 69) continue;
      out.push_back(rec[static_cast<size_t>(k - 1)]);
    }
    const std::vector<int> l57 = get(57, rec[56], 3);
    add(get(l57[0], l57[1], l57[2]));
    const std::vector<int> l67 = get(67, rec[66], 3);
    std::vector<int> md(10);
    int ip = l67[1];
    MARS02(l67[0], ip, 10, md.data());
    add(md);
    add(get(69, rec[68], 5));
    return out;
  }

  // Superelement type T of the types 3, 4, 3 with the arrays of a
  // superelement and a record of L words (at least 101); returns the record.
  std::vector<int> superelementType(int T, int L) {
    const int P = IACD03(12, L);
    std::vector<int> rec(static_cast<size_t>(L), 0);
    for (int k = 51; k <= 100; ++k) rec[static_cast<size_t>(k - 1)] = 5000 + k;
    // c1 2, c9 1: arrays 15 (3), 17 (2), 21 (2), 22 (3), 23 (1), 25 (1).
    rec[12] = area(13, {2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    rec[13] = area(14, {3, 4, 3});
    rec[14] = area(15, {1, 2, 3});
    rec[15] = area(16, {1, 2, 3, 3});
    rec[16] = area(17, {8, 9});
    rec[20] = area(21, {11, 12});
    rec[21] = area(22, {13, 14, 15});
    rec[22] = area(23, {16});
    rec[23] = area(24, {1, 1, 1, 2});
    rec[24] = area(25, {17});
    put(12, P, rec);
    put(11, entryAt(T), {3, 2, 0, 0, 0, 0, 0, 0, 0, P, L});
    return rec;
  }

  void save(int isfile, int mark1, const std::vector<int>& mask, int mark2 = 1) {
    const int mark[2] = {mark1, mark2};
    SAVE04(isfile, mark, static_cast<int>(mask.size()), mask.data());
  }
  int load(int file, int markFilter = 0) {
    const int pmark[2] = {markFilter, 0};
    int ipfree = 0, nfree = 0;
    ADDF04(file, 1, pmark, 0, nullptr, 0, 4, 0, 9, ipfree, nfree);
    return gSAFE.IERR;
  }
};

}  // namespace

// Masks out of place or with a count below 1 are refused before anything
// is saved; the record stays closed and is found in error later.
TEST_F(ElementTypeTest, MasksOutOfPlaceAreRefused) {
  open();
  basicType(2, 7, 100);
  const std::vector<std::vector<int>> refused = {
      {3, 1},           // 1 not first
      {101, -5, 6},     // -5 pair not after 1
      {1, 3, -5, 6},    // -5 pair after another code
      {4, 0},           // code 4 with n = 0
      {8, 0, 5},        // code 8 with n = 0
      {4, 1, 32, 8, 1, 32, 13},  // 4 and 8 together
      {4, 1, 32, 3},    // 3 after 4
      {102, 57},        // too few words for the code
      {1, -5},          // pair cut short
      {99},             // unknown code
  };
  for (const auto& mask : refused) {
    gSAFE.IERR = 0;
    STYP04(2, static_cast<int>(mask.size()), mask.data(), 1);
    EXPECT_EQ(gSAFE.IERR, -3) << "mask starting " << mask[0] << " of " << mask.size();
  }
  gSAFE.IERR = 0;
  gSAFE.IPSWSA = 0;
  save(1, 2, {3, 1});
  EXPECT_EQ(gSAFE.IERR, -3);
  EXPECT_TRUE(contains(printed(), "     RECORD IS IN ERROR"));
}

// The mask (101) saves only what SSES09 saves: the superelement-list entry
// first (no code-1 head of type number, 1 and entry length), and IAMASK is 1.
TEST_F(ElementTypeTest, Mask101SavesThroughSses09Only) {
  open();
  basicType(2, 7, 100);
  SADM04(1);
  const int mark[2] = {2, 1};
  const int mask[1] = {101};
  SCON04(mark, 1, mask);
  int used = 0;
  SSES09(2, mask, used, 1);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(gSAFE.IERR, 0);
  gSAFE.IERR = 0;
  save(2, 2, {101});
  ASSERT_EQ(gSAFE.IERR, 0);
  SADM04(2);
  TPRW04(2);
  int icon = 0, m[2];
  LCON04(icon, m);
  ASSERT_EQ(icon, 0);
  std::vector<int> head(5 + 1 + 4 + 4);
  int ip = 0;
  LOAD04(static_cast<int>(head.size()), 0, ip, head.data(), 0);
  ASSERT_EQ(gSAFE.IERR, 0);
  // NIAS, the entry, the empty list of word 60, then the list of word 57: 3, (21, 4, pointer), 4 values.
  // (A, C, B order of a saved triple.)
  const std::vector<int> expected = {4, 7, 2, 1, 0, 0, 3, 21, 4};
  EXPECT_EQ(std::vector<int>(head.begin(), head.begin() + 9), expected);
  EXPECT_EQ(std::vector<int>(head.begin() + 10, head.end()), (std::vector<int>{110, 111, 112, 113}));
}

// A basic type saved with its table entry, record, triples, supermatrices,
// code-3 arrays and code-101 set comes back equal on both kinds of save
// file; loading it again releases the old data and replaces the list entry
// with the warning.
TEST_F(ElementTypeTest, BasicTypeRoundTripAndReload) {
  open();
  basicType(2, 7, 100);
  const std::vector<int> before = basicImage(2);
  for (int file : {1, 2}) {
    save(file, 2, {1, 3, 101});
    ASSERT_EQ(gSAFE.IERR, 0) << file;
  }
  // The library's copy is changed: the load must bring the saved words back.
  put(11, entryAt(2), {0, 1, 0, 0, 0});
  put(32, ICDR00(12, ICDR00(11, 10) + 31), {0, 0, 0, 0});
  for (int file : {1, 2}) {
    gSAFE.IPSWSA = 2;
    EXPECT_EQ(load(file), 0) << file << printedText();
    gSAFE.IPSWSA = -1;
    EXPECT_EQ(basicImage(2), before) << file;
    EXPECT_EQ(gISELTY.NSEL, 1);
    EXPECT_EQ(get(43, 1, 4), (std::vector<int>{7, 2, 1, 0}));
  }
  const auto out = printed();
  EXPECT_TRUE(contains(out, "     SUPERELEMENT NO.    7     ALREADY EXISTS. THE OLD ONE IS REPLACED BY ELEMENT WITH"
                            " TEVLIN NO.    2."));
  EXPECT_TRUE(contains(out, "     LOADED DATA OF ELEMENT TYPE NO.      2 WITH MASK=      1"));
  EXPECT_TRUE(contains(out, "     RELEASED DATA OF ELEMENT TYPE NO.      2 WITH MASK="));
}

// With a negative save-file number the MD areas of the code-101 lists (and
// the supermatrix data) are left out; loading in the keeping mode (IFLAG -1,
// LDSTOP -1) keeps the saved MD pointers, and the CD data come back.
TEST_F(ElementTypeTest, MdListsLeftOutWithANegativeSaveFile) {
  open();
  basicType(2, 7, 100);
  const int P = ICDR00(11, entryAt(2) + 9);
  const std::vector<int> list67 = get(67, ICDR00(12, P + 66), 3);
  const std::vector<int> array69 = get(69, ICDR00(12, P + 68), 5);
  save(-1, 2, {1, 101});
  ASSERT_EQ(gSAFE.IERR, 0);
  put(69, ICDR00(12, P + 68), {0, 0, 0, 0, 0});
  const int pmark[2] = {0, 0};
  int ipfree = 0, nfree = -1;
  ADDF04(-1, 1, pmark, 0, nullptr, 0, 4, 0, 9, ipfree, nfree);
  EXPECT_EQ(gSAFE.IERR, 0);
  const int Q = ICDR00(11, entryAt(2) + 9);
  EXPECT_EQ(get(67, ICDR00(12, Q + 66), 3), list67);  // the MD area keeps its place
  EXPECT_EQ(get(69, ICDR00(12, Q + 68), 5), array69);
}

// Superelement records: the subelement types saved once each and closed by
// 0; a superelement without subelements is ignored with the warning.
TEST_F(ElementTypeTest, SuperelementRecords) {
  open();
  basicType(3, 31, 300);
  basicType(4, 41, 400);
  // Superelement type 5 of the types 3, 4, 3, with the arrays of a superelement.
  const std::vector<int> rec = superelementType(5, 101);
  put(11, entryAt(6), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  gSAFE.elementTypeLoad[0] = 6;
  const std::vector<int> three = basicImage(3), four = basicImage(4);
  save(1, -5, {1});
  ASSERT_EQ(gSAFE.IERR, 0);
  save(1, 5, {1}, 2);  // the superelement type itself with its arrays
  ASSERT_EQ(gSAFE.IERR, 0);
  save(1, -6, {1}, 3);
  EXPECT_EQ(gSAFE.IERR, 1);
  EXPECT_TRUE(contains(printed(), "     THIS CALL ON SAVE04 IGNORED"));
  gSAFE.IERR = 0;
  // The superelement's arrays are cleared in the library; the load restores them.
  put(17, rec[16], {0, 0});
  put(25, rec[24], {0});
  const int pmark[2] = {0, 0}, nmark[2] = {0, 3};
  int ipfree = 0, nfree = 0;
  ADDF04(1, 1, pmark, 1, nmark, 0, 4, 0, 9, ipfree, nfree);
  EXPECT_EQ(gSAFE.IERR, 0);
  EXPECT_EQ(basicImage(3), three);
  EXPECT_EQ(basicImage(4), four);
  const std::vector<int> e = get(11, entryAt(5), 11);
  EXPECT_EQ(e[0], 3);
  const std::vector<int> r = get(12, e[9], 101);
  EXPECT_EQ(std::vector<int>(r.begin() + 50, r.begin() + 100), std::vector<int>(rec.begin() + 50, rec.begin() + 100));
  EXPECT_EQ(get(14, r[13], 3), (std::vector<int>{3, 4, 3}));
  EXPECT_EQ(get(17, r[16], 2), (std::vector<int>{8, 9}));
  EXPECT_EQ(get(22, r[21], 3), (std::vector<int>{13, 14, 15}));
  EXPECT_EQ(get(25, r[24], 1), (std::vector<int>{17}));
  EXPECT_EQ(r[17], 0);  // arrays left out stay without area
}

// The superelement list: NIAS above 10 fails before anything is read; an
// element number already used by another superelement gives -6; a trans
// element whose parent is not loaded is ignored with the warning.
TEST_F(ElementTypeTest, SuperelementListEntries) {
  open();
  basicType(2, 7, 100);
  save(1, 2, {101});
  ASSERT_EQ(gSAFE.IERR, 0);
  gISELTY.NIAS = 11;
  SADM04(1);
  TPRW04(1);
  const int before = gSaveFileState.IPPBUF;
  int ipias = 0, ier = 0;
  LIAS09(2, ipias, ier);
  EXPECT_EQ(ier, -5);
  EXPECT_EQ(gSaveFileState.IPPBUF, before);
  EXPECT_EQ(gSAFE.IERR, 0);
  EXPECT_NE(takePrinted().find("     LOCAL SCRATCH ARRAY IS TOO SMALL. SHOULD BE   11"), std::string::npos);
  gISELTY.NIAS = 4;
  // The list now names element 2 under superelement 8: loading 7 with element 2 fails.
  put(43, 1, {8, 2, 1, 0});
  EXPECT_EQ(load(1), 2);
  EXPECT_NE(takePrinted().find("     TEVLIN ELEMENT NO.    2 IS ALREADY USED WITH SUPERELEMENT     8. (LOADING"
                               " SUPERELEMENT    7)"),
            std::string::npos);
  EXPECT_EQ(get(43, 1, 4), (std::vector<int>{8, 2, 1, 0}));
  // A trans element (-9, 3, 1, -8) whose parent element 8 is not in the list.
  gSAFE.IERR = 0;
  basicType(3, -9, 300);
  put(43, 8, {-8});
  save(2, 3, {101});
  ASSERT_EQ(gSAFE.IERR, 0);
  gISELTY.NSEL = 0;
  RECD03(43, 1, 8);
  EXPECT_EQ(load(2), 0);
  EXPECT_NE(takePrinted().find("     TRANS ELEMENT (IELT =    3) IGNORED AS THE PARENT ELEMENT (IELT=    8) HAS NOT"
                               " BEEN LOADED."),
            std::string::npos);
  EXPECT_EQ(gISELTY.NSEL, 0);
}

// The MARS table: releasing the last entry moves nothing; releasing the
// first moves the rest down. Sub-record supermatrices are released.
TEST_F(ElementTypeTest, MarsEntriesAreReleased) {
  open();
  basicType(2, 7, 100);
  const int P = ICDR00(11, entryAt(2) + 9);
  // Repeat counts (CD-array 33 at record word 33): 1, then -2 (two sub-records).
  const int B = ICDR00(12, P + 32);
  put(33, B, {1, -2});
  const int H = 6;
  auto mars = [&](int withMatrix) {
    const int f = area(40, std::vector<int>(static_cast<size_t>(2 * H), 0));
    if (withMatrix) put(40, f + H + 4, {supermatrix(900)});
    const int e = area(39, {0, f});
    return e;
  };
  const int e1 = mars(0);
  const int e2 = mars(1);
  const int d2 = supermatrix(950);
  put(38, IACD03(38, 6), {2, 0, e1, 2, d2, e2});
  gSAFE.elementTypeSave[2] = 2;
  RMAR03(4);
  EXPECT_EQ(gSAFE.IERR, 0);
  EXPECT_EQ(gSAFE.elementTypeSave[2], 1);
  EXPECT_EQ(get(38, 1, 3), (std::vector<int>{2, 0, e1}));
  EXPECT_EQ(IACD03(39, 0), e2);  // the list and sub-records of the last entry were given back
  EXPECT_EQ(IACD03(40, 0), ICDR00(39, e2 + 1));
  EXPECT_EQ(ICDR00(41, d2 + 2), 0);  // its own supermatrix released and cleared
  RMAR03(1);
  EXPECT_EQ(gSAFE.elementTypeSave[2], 0);
  RMAR03(0);
  EXPECT_EQ(gSAFE.IERR, -2);
  gSAFE.IERR = 0;
  EXPECT_EQ(ETYP09(0), 0);
  EXPECT_EQ(ETYP09(2), 1);
  EXPECT_EQ(ETYP09(5), 0);
}

TEST_F(ElementTypeTest, SuperelementTablePrint) {
  open();
  basicType(2, 7, 100);
  put(11, entryAt(3), {-2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  put(43, IACD03(43, 8), {0, 0, 5, 0, -7, 3, 1, -2});
  gISELTY.NSEL = 3;
  int errx = 0;
  PIAS05(errx);
  EXPECT_EQ(errx, 0);
  auto out = printed();
  EXPECT_TRUE(contains(out, " TABLE OF SUPERELEMENTS AND TRANS-ELEMENTS INCLUDED IN THIS RUN"));
  EXPECT_TRUE(contains(out, " TYPE     SELTYP      IELT     LEVEL    NLEVEL       NSE"));
  EXPECT_TRUE(contains(out, " BUILT         7         2         1         1         0"));
  EXPECT_TRUE(contains(out, " EMPTY         0         0         5"));
  EXPECT_TRUE(contains(out, " TRANS        -7         3         1         2        -2"));
  put(43, 12, {-1});  // the trans element's count no longer matches
  PIAS05(errx);
  EXPECT_EQ(errx, -2);
}

// A superelement loaded again keeps its retrack data: its MARS entries stay
// in the table, the record words 33 and 34 (which the new record does not
// bring) are carried over, and an entry that used the type's own descriptor
// (record word 102) takes the loaded one. A mask that brings array 33 back
// releases them instead.
TEST_F(ElementTypeTest, ReloadedSuperelementKeepsItsRetrackData) {
  open();
  basicType(3, 31, 300);
  basicType(4, 41, 400);
  std::vector<int> rec = superelementType(5, 102);
  const int P = ICDR00(11, entryAt(5) + 9);
  const int V = supermatrix(700);
  const int B = area(33, {1, 1});
  put(12, P + 32, {B, 2});
  put(12, P + 101, {V});
  const int H = 6;
  const int f1 = area(40, std::vector<int>(H, 0)), f2 = area(40, std::vector<int>(H, 0));
  const int e1 = area(39, {f1, 0}), e2 = area(39, {0, f2});
  put(38, IACD03(38, 6), {5, V, e1, 5, 0, e2});
  gSAFE.elementTypeSave[2] = 2;
  gSAFE.elementTypeLoad[0] = 5;
  save(1, 5, {1});
  ASSERT_EQ(gSAFE.IERR, 0);
  gSAFE.IPSWSA = 2;
  EXPECT_EQ(load(1), 0) << printedText();
  gSAFE.IPSWSA = -1;
  const int Q = ICDR00(11, entryAt(5) + 9);
  const std::vector<int> r = get(12, Q, 102);
  EXPECT_EQ(r[32], B);
  EXPECT_EQ(r[33], 2);
  ASSERT_GE(r[101], 1);
  EXPECT_EQ(matrixValues(r[101]), (std::vector<int>{700, 701, 702}));
  EXPECT_EQ(gSAFE.elementTypeSave[2], 2);
  EXPECT_EQ(get(38, 1, 6), (std::vector<int>{5, r[101], e1, 5, 0, e2}));
  const std::string out = takePrinted();
  EXPECT_NE(out.find("     MERGE RETRACK DATA FOR IELT=      5 IMARS=      1 NMARS=      2 ID1=   5 ID2=" +
                     std::string(4 - std::to_string(r[101]).size(), ' ') + std::to_string(r[101]) + " IPL=" +
                     std::string(4 - std::to_string(e1).size(), ' ') + std::to_string(e1)),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("RELEASED MARS ARRAY"), std::string::npos);

  // Code 3 brings array 33 back: the MARS entries go.
  gSAFE.IERR = 0;
  put(13, r[12] + 9, {1, 0});  // c10 1: one word in CD-array 32
  put(12, Q + 31, {area(32, {9})});
  put(12, Q + 34, {area(35, {})});
  save(2, 5, {1, 3});
  ASSERT_EQ(gSAFE.IERR, 0);
  gSAFE.IPSWSA = 2;
  EXPECT_EQ(load(2), 0) << printedText();
  gSAFE.IPSWSA = -1;
  EXPECT_EQ(gSAFE.elementTypeSave[2], 0);
  EXPECT_NE(takePrinted().find("     RELEASED MARS ARRAY NO. =  2"), std::string::npos);
}
