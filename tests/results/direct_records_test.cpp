// Records on direct-access results files: putting records by reference
// values with their pointer-table upkeep and type-5 chains, walks over a
// table by level, counts, records by reference values and record members.
#include <bit>

#include "results/results_test_support.h"

namespace {

using namespace resultstest;

class DirectRecords : public QvdTest {
 protected:
  void SetUp() override {
    QvdTest::SetUp();
    ASSERT_EQ(open(2, "DATA.QVD", "NEW"), "EMPTY");
    int in = 2, out = 2, ierr = 0;
    SRES73(in, "TEVLIN", out, "TEVLIN", 0, ierr);  // the file read and written
  }
  // GRES73 into record; the status.
  int get(std::string_view name, std::vector<int> refs, int lenrec = 100) {
    record.assign(static_cast<size_t>(std::max(lenrec, 1)), -1.0f);
    int ierr = -99;
    GRES73(name, nw, refs.data(), static_cast<int>(refs.size()), record.data(), lenrec, ierr);
    return ierr;
  }
  int next(std::string_view name, int lenrec = 100) {
    record.assign(static_cast<size_t>(lenrec), -1.0f);
    Text<8> group(name);
    int ierr = -99;
    GREC73(group, nw, record.data(), lenrec, ierr);
    return ierr;
  }
  int nw = 0;
  std::vector<float> record;
};

TEST_F(DirectRecords, PutByReferenceOnce) {
  EXPECT_EQ(ptab("GCOORD", {10}, 21), 0);
  EXPECT_EQ(put("GCOORD", {5, 3, 1.5f, 2.5f, 3.5f}), 0);
  EXPECT_EQ(put("GCOORD", {5, 3, 9, 9, 9}), 7307);  // the first one stays
  EXPECT_EQ(get("GCOORD", {3}), 0);
  EXPECT_EQ(record[2], 1.5f);
  // References of 0 or below write nothing.
  EXPECT_EQ(put("GCOORD", {5, 0, 1, 1, 1}), -7336);
  EXPECT_EQ(put("GCOORD", {5, -1, 1, 1, 1}), -7336);
  int nrec = 0, nref = 0, ierr = 0;
  int iref[3] = {};
  GNRC73("GCOORD", nrec, iref, nref, ierr);
  EXPECT_EQ(nrec, 1);
  // A reference beyond the table extends it.
  EXPECT_EQ(put("GCOORD", {5, 12, 4, 5, 6}), 7305);
  EXPECT_EQ(get("GCOORD", {12}), 0);
  EXPECT_EQ(record[4], 6.0f);
  EXPECT_EQ(get("GCOORD", {3}), 0);
  // An unknown name gets a temporary table, one reference value.
  EXPECT_EQ(put("MYGROUP", {4, 2, 7, 8}), 0);
  EXPECT_EQ(descriptor("MYGROUP", results::NWALL), -1);
  EXPECT_EQ(get("MYGROUP", {2}), 0);
  EXPECT_EQ(record[2], 7.0f);
}

TEST_F(DirectRecords, TypeFiveRecordsShareAReferenceInAChain) {
  EXPECT_EQ(ptab("BNLOAD", {3, 4}, 52), 0);
  EXPECT_EQ(put("BNLOAD", {6, 2, 11, 0, 0, 3}), 0);  // load case 2, node 3
  EXPECT_EQ(put("BNLOAD", {6, 2, 22, 0, 0, 3}), 0);  // the same references: chained
  EXPECT_EQ(get("BNLOAD", {2, 3}), 7351);
  EXPECT_EQ(record[2], 11.0f);
  EXPECT_EQ(next("BNLOAD"), 7352);  // the chain goes on where the selection stopped
  EXPECT_EQ(record[2], 22.0f);
  int ierr = 0;
  RWND73("BNLOAD", 0, ierr);
  EXPECT_EQ(next("BNLOAD"), 7351);
  EXPECT_EQ(next("BNLOAD"), 7352);
  EXPECT_EQ(next("BNLOAD"), 7303);
  int nrec = 0, nref = 0;
  int iref[3] = {};
  GNRC73("BNLOAD", nrec, iref, nref, ierr);
  EXPECT_EQ(nrec, 2);  // both records of the chain
  // A type-5 record cannot be lengthened by its members.
  std::vector<float> members(20, 0.0f);
  int nrecIn = 20;
  const int refs[2] = {2, 3};
  PREM73("BNLOAD", 20, refs, 2, 1, members.data(), nrecIn, ierr);
  EXPECT_EQ(ierr, -7353);
}

TEST_F(DirectRecords, WalkOrderByLevel) {
  EXPECT_EQ(ptab("PAIRS", {2, 3}, 2), 0);
  for (int r1 = 1; r1 <= 2; ++r1)
    for (int r2 = 1; r2 <= 3; ++r2) ASSERT_EQ(put("PAIRS", {4, float(r1), float(r2), float(10 * r1 + r2)}), 0);
  auto walk = [&](int level) {
    int ierr = 0;
    RWND73("PAIRS", level, ierr);
    std::vector<int> seen;
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(next("PAIRS"), 0);
      seen.push_back(static_cast<int>(record[3]));
    }
    EXPECT_EQ(next("PAIRS"), 7303);
    EXPECT_EQ(next("PAIRS"), 0);  // the walk starts again
    EXPECT_EQ(record[3], 11.0f);
    return seen;
  };
  EXPECT_EQ(walk(1), (std::vector<int>{11, 12, 13, 21, 22, 23}));
  EXPECT_EQ(walk(2), (std::vector<int>{11, 21, 12, 22, 13, 23}));
  EXPECT_EQ(walk(7), (std::vector<int>{11, 12, 13, 21, 22, 23}));  // another level walks as level 1
}

TEST_F(DirectRecords, CountAndSelect) {
  EXPECT_EQ(ptab("GNODE", {10}, 31), 0);
  for (int node : {1, 3, 7}) ASSERT_EQ(put("GNODE", {5, float(100 + node), float(node), 6, 0}), 0);
  int nrec = 0, nref = 0, ierr = 0;
  int iref[3] = {};
  GNRC73("GNODE", nrec, iref, nref, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(nrec, 3);
  EXPECT_EQ(iref[0], 7);
  EXPECT_EQ(get("GNODE", {17}), 7305);
  EXPECT_EQ(get("GNODE", {5}), 7306);
  EXPECT_EQ(get("GNODE", {3}), 0);
  EXPECT_EQ(record[1], 103.0f);
  // A record whose own reference differs from its entry is destroyed.
  const int ind = groupIndex("GNODE");
  const int entry3 = mdWords(2, results::dw(ind, results::IPTAB) + 3, 1)[0];
  int p = results::dw(ind, results::IPTAB) + 5;
  MAWI02(2, p, 1, &entry3);
  EXPECT_EQ(get("GNODE", {5}), -7356);
  EXPECT_TRUE(contains(messages(), "     Record is empty or destroyed. IDGR: GNODE"));
  // A selection sets the walk's position: the next record follows it.
  EXPECT_EQ(get("GNODE", {1}), 0);
  EXPECT_EQ(next("GNODE"), 0);
  EXPECT_EQ(record[2], 3.0f);
}

TEST_F(DirectRecords, Members) {
  EXPECT_EQ(ptab("GCOORD", {5}, 21), 0);
  EXPECT_EQ(put("GCOORD", {5, 3, 1.5f, 2.5f, 3.5f}), 0);
  std::vector<float> out(3, 0.0f);
  int n = 0, lenrec = 3, ierr = 0;
  const int three[1] = {3};
  GREM73("GCOORD", n, three, 1, 3, out.data(), lenrec, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(out, (std::vector<float>{1.5f, 2.5f, 3.5f}));
  lenrec = 1;
  GREM73("GCOORD", n, three, 1, 3, out.data(), lenrec, ierr);
  EXPECT_EQ(ierr, 7304);
  EXPECT_EQ(n, 1);
  lenrec = 3;
  GREM73("GCOORD", n, three, 1, 6, out.data(), lenrec, ierr);
  EXPECT_EQ(ierr, 7332);

  // A 12-word record lengthened to 20 moves, keeping words 2 to 12.
  EXPECT_EQ(ptab("HIERARCH", {3}, 1), 0);
  std::vector<float> twelve(12);
  for (int k = 0; k < 12; ++k) twelve[static_cast<size_t>(k)] = float(k + 1);
  twelve[0] = 12;
  twelve[1] = 2;
  EXPECT_EQ(put("HIERARCH", twelve), 0);
  const int ind = groupIndex("HIERARCH");
  const int before = mdWords(2, results::dw(ind, results::IPTAB) + 2, 1)[0];
  std::vector<float> tail = {13, 14, 15, 16, 17, 18, 19, 20};
  int nrec = 8;
  const int two[1] = {2};
  PREM73("HIERARCH", 20, two, 1, 13, tail.data(), nrec, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NE(mdWords(2, results::dw(ind, results::IPTAB) + 2, 1)[0], before);
  EXPECT_EQ(get("HIERARCH", {2}, 30), 0);
  EXPECT_EQ(nw, 20);
  for (int k = 2; k <= 20; ++k) EXPECT_EQ(record[static_cast<size_t>(k - 1)], float(k)) << k;
  // Members written over the start of a record: the room given decides.
  std::vector<float> head = {20, 2, 99, 99, 99, 99, 99, 99};
  nrec = 8;
  PREM73("HIERARCH", 20, two, 1, 1, head.data(), nrec, ierr);
  EXPECT_EQ(ierr, 7304);
  EXPECT_EQ(get("HIERARCH", {2}, 30), 0);
  EXPECT_EQ(record[7], 99.0f);
  EXPECT_EQ(record[8], 9.0f);
}

TEST_F(DirectRecords, SelectionOnASequentialFileIsRefused) {
  int in = 30, out = 0, ierr = 0;
  SRES73(in, "FORMATTED", out, "DEFAULT", 0, ierr);
  EXPECT_EQ(get("GNODE", {5}), -7308);
}

TEST_F(DirectRecords, LoopingChainIsADestroyedRecord) {
  EXPECT_EQ(ptab("BNLOAD", {3, 4}, 52), 0);
  EXPECT_EQ(put("BNLOAD", {6, 2, 11, 0, 0, 3}), 0);
  // The record's link made to lead back to the record itself.
  const int ind = groupIndex("BNLOAD");
  const int address = mdWords(2, results::dw(ind, results::IPTAB) + 4 * (2 - 1) + 3, 1)[0];
  int p = address - 1;
  MAWS02(2, p, 1, &address);
  EXPECT_EQ(put("BNLOAD", {6, 2, 22, 0, 0, 3}), -7356);
  int nrec = 0, nref = 0, ierr = 0;
  int iref[3] = {};
  GNRC73("BNLOAD", nrec, iref, nref, ierr);
  EXPECT_EQ(ierr, -7356);
  RWND73("BNLOAD", 0, ierr);
  int status = 0;
  for (int k = 0; k < 100000 && status >= 0 && status != 7303; ++k) status = next("BNLOAD");
  EXPECT_EQ(status, -7356);
}

TEST_F(DirectRecords, DoublePrecisionRecordLongerThanTheStagingAreaIsRefused) {
  EXPECT_EQ(ptab("LONGD", {1}, 201), 0);
  std::vector<float> r(1200, 1.0f);
  r[0] = 1200;
  EXPECT_EQ(put("LONGD", r), 0);
  EXPECT_EQ(get("LONGD", {1}, 1200), -7304);
  EXPECT_EQ(get("LONGD", {1}, 1000), 7304);  // a part that fits
  EXPECT_EQ(nw, 1000);
}

TEST_F(DirectRecords, TextRecordShorterThanItsLinesIsADecodingError) {
  // A "TEXT" record whose header promises two lines but holds one.
  EXPECT_EQ(ptab("TEXT", {2}, 40), 0);
  std::vector<float> r = {0, 1, 0, 2, 72};
  std::string text = "ONLY LINE";
  int words[21] = {}, length = 0, packed = 0;
  TXPK00(CharRef(text.data(), static_cast<int>(text.size())), length, words, packed, 1);
  for (int k = 0; k < packed; ++k) r.push_back(std::bit_cast<float>(words[k]));
  r[0] = static_cast<float>(r.size());
  EXPECT_EQ(put("TEXT", r), 0);
  messages();
  char name[8], lines[3 * 72];
  int nnam = -1, nlin = -1, ierr = 0;
  const int one = 1;
  GTXT73("TEXT", &one, 1, CharRef(name, 8), nnam, 3, lines, 72, nlin, ierr);
  EXPECT_EQ(ierr, -7335);
  EXPECT_EQ(std::string(lines, 9), "ONLY LINE");
  const std::vector<std::string> out = messages();
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], "     Error decoding Text record, IDGR:TEXT");
  EXPECT_EQ(rtrim(out[1]), "     IPB      10 NWR       9 TNAME");
  EXPECT_EQ(rtrim(out[2]), "     ILINE       2");
  EXPECT_EQ(out[3], " *** ERROR RETURN FROM GTXT73, ERROR FLAG = -7335");
}

}  // namespace
