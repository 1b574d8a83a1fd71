// Direct-access results files: slots on MD-files with the head examined,
// OPEN73 and CLOS73, pointer tables and their headers (both forms, against
// word images written out by hand), temporary tables in work arrays, and
// record chunks.
#include <bit>

#include "results/results_test_support.h"

namespace {

using namespace resultstest;

class PointerTables : public QvdTest {
 protected:
  // A new QVD file on MD-file 2 as the output file.
  void newOutput(const std::string& name = "OUT.QVD") { ASSERT_EQ(open(2, name, "NEW"), "EMPTY"); }
  // The pointer-table entry of a group of one reference value.
  static int entry(std::string_view name, int ref) {
    const int ind = groupIndex(name);
    return mdWords(results::dw(ind, results::IFTAB), results::dw(ind, results::IPTAB) + ref, 1)[0];
  }
};

TEST_F(PointerTables, HeaderOfOneReferenceAndEnlarging) {
  newOutput();
  EXPECT_EQ(ptab("GCOORD", {10}, 21), 0);
  const int ind = groupIndex("GCOORD");
  ASSERT_GT(ind, 0);
  const int h = results::dw(ind, results::HEADER);
  const int iptab = results::dw(ind, results::IPTAB);
  EXPECT_EQ(iptab, h + 8);
  // Header: the name packed (8 characters in 3 words), then 5, the code, the
  // table position, the largest reference stored and the allocated size.
  EXPECT_EQ(mdWords(2, h, 8), (std::vector<int>{2051, word("GCOO"), word("RD  "), 5, 21, iptab, 0, 10}));
  EXPECT_EQ(mdWords(2, iptab, 11), std::vector<int>(11, 0));
  // The same size again: nothing changes.
  EXPECT_EQ(ptab("GCOORD", {10}, 21), 7310);
  EXPECT_EQ(results::dw(ind, results::IPTAB), iptab);
  // A record under reference 7, then a first size below it is refused.
  EXPECT_EQ(put("GCOORD", {5, 7, 1.5f, 2.5f, 3.5f}), 0);
  const int address = entry("GCOORD", 7);
  EXPECT_GT(address, 0);
  EXPECT_EQ(mdWords(2, h + 6, 1)[0], 7);  // the header follows the largest reference
  messages();
  EXPECT_EQ(ptab("GCOORD", {5}, 21), 7333);
  EXPECT_TRUE(contains(messages(), "     Attempt to reduce pointer table size is ignored."));
  // A larger one: a new table with the old entries under the same references.
  EXPECT_EQ(ptab("GCOORD", {20}, 21), 7310);
  EXPECT_NE(results::dw(ind, results::IPTAB), iptab);
  EXPECT_EQ(results::dw(ind, results::NWALL), 20);
  EXPECT_EQ(results::dw(ind, results::NWTAB), 7);
  EXPECT_EQ(entry("GCOORD", 7), address);
  EXPECT_EQ(entry("GCOORD", 6), 0);
  const int h2 = results::dw(ind, results::HEADER);
  EXPECT_EQ(mdWords(2, h2 + 3, 5),
            (std::vector<int>{5, 21, results::dw(ind, results::IPTAB), 7, 20}));
}

TEST_F(PointerTables, HeaderFormsOfTwoReferences) {
  newOutput();
  // Three references split into thousands in the compatible form.
  EXPECT_EQ(ptab("CUBE", {3, 4, 5}, 3), 0);
  const int cube = groupIndex("CUBE");
  EXPECT_EQ(mdWords(2, results::dw(cube, results::HEADER) + 3, 5),
            (std::vector<int>{5, 3, results::dw(cube, results::IPTAB), 0, 3 * 1000000 + 4 * 1000 + 5}));
  // A product above the limit is refused.
  EXPECT_EQ(ptab("HUGE", {60000, 40000}, 2), -7335);
  // So is a table whose header and entries would pass the 32-bit word range.
  {
    results::ResultsFileState& r = results::st();
    ++r.groupCount;
    const int ind = results::indOf(r.groupCount);
    r.groupNames[r.groupCount - 1] = "LONGTAB";
    results::dw(ind, results::IFTAB) = 2;
    results::dw(ind, results::NRTAB) = 1;
    results::dw(ind, results::NWALL) = 2147483640;
    int ierr = 0;
    PHED73("LONGTAB", ind, 1, ierr);
    EXPECT_EQ(ierr, -7335);
    EXPECT_EQ(results::dw(ind, results::HEADER), 0);
  }
  // The header is written before the table is filled, so sizes whose table
  // would be large can be checked on the header alone (the large one last:
  // nothing is written behind its area).
  struct Case {
    int nwall, n2;
    std::vector<int> data;  // the data packet after the header position
  } const cases[] = {
      {21474, 1, {7, 3, 0, 0, 21474, 0, 1}},                               // expanded
      {21473, 99999, {5, 3, 0, 0 * 100000 + 0, 21473 * 100000 + 99999}},  // compatible
  };
  int g = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nwall);
    results::ResultsFileState& r = results::st();
    ++r.groupCount;
    const int ind = results::indOf(r.groupCount);
    r.groupNames[r.groupCount - 1] = std::string("BIGTAB") + char('A' + g++);
    results::dw(ind, results::IFTAB) = 2;
    results::dw(ind, results::NRTAB) = 3;
    results::dw(ind, results::NWALL) = c.nwall;
    results::dw(ind, results::N2) = c.n2;
    int ierr = -1;
    PHED73(r.groupNames[r.groupCount - 1].view(), ind, 2, ierr);
    ASSERT_EQ(ierr, 0);
    const int h = results::dw(ind, results::HEADER);
    std::vector<int> want = c.data;
    want[2] = results::dw(ind, results::IPTAB);
    EXPECT_EQ(results::dw(ind, results::IPTAB), h + 3 + static_cast<int>(want.size()));
    EXPECT_EQ(mdWords(2, h + 3, static_cast<int>(want.size())), want);
  }
}

TEST_F(PointerTables, TemporaryTableCompletedWithDuplicate) {
  newOutput();
  results::st().printSwitch = 1;
  EXPECT_EQ(ptab("PAIRS", {0, 0}, 2), 0);  // type 0, two references, no sizes: temporary
  const int ind = groupIndex("PAIRS");
  EXPECT_EQ(results::dw(ind, results::NWALL), -1);
  const int slot = results::dw(ind, results::IATAB);
  EXPECT_EQ(gArraySlotTable.slots[slot - 1].status, 1);
  EXPECT_EQ(rtrim(gArraySlotTable.slots[slot - 1].text.view()), "POINTER TABLE PAIRS");
  EXPECT_EQ(put("PAIRS", {4, 2, 3, 10}), 0);
  EXPECT_EQ(put("PAIRS", {4, 1, 1, 20}), 0);
  EXPECT_EQ(put("PAIRS", {4, 2, 3, 30}), 0);  // the same references again
  messages();
  int ierr = -1;
  PTCL73("PAIRS", ierr);
  EXPECT_EQ(ierr, 0);  // the slot's release answers last
  EXPECT_TRUE(contains(messages(), "     Record is already established. IDGR:PAIRS"));
  EXPECT_EQ(results::dw(ind, results::NWALL), 2);
  EXPECT_EQ(results::dw(ind, results::N2), 3);
  EXPECT_EQ(results::dw(ind, results::IATAB), 0);
  EXPECT_EQ(gArraySlotTable.slots[slot - 1].status, 0);
  // Entry (2, 3) holds the first record put under it.
  const int p = results::dw(ind, results::IPTAB) + 3 * (2 - 1) + 3;
  const int address = mdWords(2, p, 1)[0];
  EXPECT_EQ(std::bit_cast<float>(mdWords(2, address + 3, 1)[0]), 10.0f);
}

TEST_F(PointerTables, NoFreeWorkArrayCompletesTablesRoundRobin) {
  newOutput();
  EXPECT_EQ(ptab("FIRST", {0}, 1), 0);
  EXPECT_EQ(ptab("SECOND", {0}, 1), 0);
  EXPECT_EQ(put("FIRST", {3, 2, 7}), 0);
  // Every other free slot is held by someone else.
  for (;;) {
    int k = 0, status = 0;
    QVXSLA("USER", "HELD", k, status);
    if (status != 0) break;
  }
  EXPECT_EQ(ptab("THIRD", {0}, 1), 0);
  EXPECT_GE(descriptor("FIRST", results::NWALL), 0);  // completed onto the file
  EXPECT_EQ(descriptor("SECOND", results::NWALL), -1);
  EXPECT_EQ(descriptor("THIRD", results::IATAB), 1);  // FIRST's slot
  EXPECT_GT(entry("FIRST", 2), 0);
  EXPECT_EQ(ptab("FOURTH", {0}, 1), 0);  // the search goes on after the last slot found
  EXPECT_GE(descriptor("SECOND", results::NWALL), 0);
  EXPECT_EQ(descriptor("FOURTH", results::IATAB), 2);
}

TEST_F(PointerTables, GroupLimitAndRelease) {
  newOutput();
  for (int g = 1; g <= 200; ++g) ASSERT_EQ(ptab("G" + std::to_string(g), {1}, 1), 0) << g;
  messages();
  EXPECT_EQ(ptab("G201", {1}, 1), -7334);
  EXPECT_EQ(results::st().groupCount, 200);
  EXPECT_EQ(messages(), (std::vector<std::string>{" *** ERROR PTAB73, ERROR FLAG= -7334 NGROUP: 201",
                                                  "     Too many pointer tables. IDGR: G201"}));
  int ierr = -1;
  CLOS73(0, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(results::st().groupCount, 0);
  EXPECT_EQ(results::st().outputSlot, 0);
}

TEST_F(PointerTables, CloseReportsAWorkArrayItCannotFree) {
  newOutput();
  EXPECT_EQ(ptab("TEMP", {0}, 1), 0);
  results::dw(groupIndex("TEMP"), results::IATAB) = 10;  // an internal slot of the toolkit
  messages();
  int ierr = 0;
  CLOS73(0, ierr);
  EXPECT_EQ(ierr, -7311);
  EXPECT_EQ(messages(), (std::vector<std::string>{" *** ERROR CLOS73, FLAG= -7311 Scratch array not located."}));
}

TEST_F(PointerTables, SlotsOnMdFiles) {
  // One MD-file as input and output takes one slot.
  EXPECT_EQ(open(2, "BOTH.QVD", "NEW"), "EMPTY");
  int in = 2, out = 2, ierr = -1;
  SRES73(in, "TEVLIN", out, "TEVLIN", 0, ierr);
  EXPECT_EQ(results::st().inputSlot, results::st().outputSlot);
  // A file whose head reaches "IEND" before "RESULTS": 7341 and " is empty."
  // with the print switch at 1; the slot is still defined.
  reset_results_state();
  messages();
  in = 2;
  out = 0;
  SRES73(in, "TEVLIN", out, "DEFAULT", 1, ierr);
  EXPECT_EQ(ierr, 7341);
  EXPECT_EQ(results::st().inputSlot, 1);
  EXPECT_EQ(messages(), (std::vector<std::string>{"     MD-file:    2 is empty.",
                                                  "     Input  result file is TEVLIN MD-file   2"}));
  // OPEN73 above the toolkit's MD-files touches nothing.
  EXPECT_EQ(open(9, "G1.QVD", "NEW"), "ERROR");
  EXPECT_EQ(messages(), (std::vector<std::string>{" Error from OPEN73: Could not open file.",
                                                  " File name: " + padded("G1.QVD", 512),
                                                  " Illegal MD-file number=    9"}));
}

TEST_F(PointerTables, OpenReportsNoFreeSlot) {
  for (int u = 1; u <= 10; ++u) {
    int in = 30 + u, out = 0, ierr = 0;
    SRES73(in, "FORMATTED", out, "DEFAULT", 0, ierr);
  }
  messages();
  EXPECT_EQ(open(3, "NOSLOT.QVD", "NEW"), "ERROR");
  EXPECT_TRUE(contains(messages(), " Error from OPEN73: Could not open file."));
}

TEST_F(PointerTables, DamagedHeadsGiveNoResultBase) {
  // The head of a NEW file, then damaged copies of it opened READ.
  ASSERT_EQ(open(2, "GOOD.QVD", "NEW"), "EMPTY");
  int ierr = 0;
  CLOS73(0, ierr);
  const std::vector<int> good = fileWords("GOOD.QVD");
  ASSERT_GE(good.size(), 40u);
  struct Case {
    const char* what;
    int at;      // word index (0-based) to change
    int value;
  } const cases[] = {
      {"packet length 0", 3, 0},
      {"packet length huge", 3, 2147483647},
      {"label of 255 words", 0, 255},
      {"label text unknown", 1, word("XXXX")},
      {"first packet continued at word 1", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> w = good;
    if (c.at >= 0) {
      w[static_cast<size_t>(c.at)] = c.value;
    } else {
      // An "IEXT" packet in place of the first one, leading back to itself.
      const int ext[8] = {2051, word("IEXT"), word("    "), 5, 0, 1, 8, 0};
      std::copy(ext, ext + 8, w.begin());
    }
    std::string bytes(reinterpret_cast<const char*>(w.data()), w.size() * 4);
    haldutest::writeFile(dir_.file("BAD.QVD"), bytes);
    reset_results_state();
    const std::string status = open(3, "BAD.QVD", "READ");
    EXPECT_TRUE(status == "RESULTS" || status == "ERROR") << status;
    if (status == "RESULTS") {
      int in = 0, out = 0;
      SRES73(in, "CURRENT", out, "DEFAULT", 0, ierr);
      EXPECT_EQ(in, 3);
    }
    EXPECT_GE(gSAFE.IERR, 0);
    MACL02(3);
    gSAFE.IERR = 0;
  }
}

TEST_F(PointerTables, ChunksOfTwoReferences) {
  newOutput();
  // Two words taken first, so that the first chunk starts on word 3 of a
  // sector: it keeps the sector size less 2 words.
  int f = 2;
  EXPECT_EQ(IAMS03(f, 2), 1025);
  int ref[1] = {1};
  int pos = 0, ierr = -1;
  CHNK73("ROWS", ref, 2, 2, pos, 0, ierr);  // prepares row 1
  EXPECT_EQ(ierr, 0);
  CHNK73("ROWS", ref, 2, 2, pos, 1022, ierr);
  EXPECT_EQ(pos, 1027);
  CHNK73("ROWS", ref, 2, 2, pos, 1, ierr);  // row 1 full: a new chunk on a whole sector
  EXPECT_EQ(pos, 2049);
  // References beyond 50 rows are spread over the 50 rows: 119 and 120 share
  // row 50, 2 shares row 1 with 1.
  ref[0] = 120;
  CHNK73("ROWS", ref, 2, 2, pos, 10, ierr);
  const int row50 = pos;
  ref[0] = 119;
  CHNK73("ROWS", ref, 2, 2, pos, 10, ierr);
  EXPECT_EQ(pos, row50 + 10);
  ref[0] = 2;
  CHNK73("ROWS", ref, 2, 2, pos, 10, ierr);
  EXPECT_EQ(pos, 2050);
  // A request of the chunk size bypasses the chunks.
  CHNK73("ROWS", ref, 2, 2, pos, 1024, ierr);
  EXPECT_EQ(pos % 1024, 1);
  // A reference below 1 is refused and touches no row.
  ref[0] = 0;
  CHNK73("ROWS", ref, 2, 2, pos, 10, ierr);
  EXPECT_EQ(ierr, -7336);
  CHNK73("", ref, 2, 0, pos, 0, ierr);  // release the unused ends
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(gSAFE.IERR, 0);
}

TEST_F(PointerTables, FailedCloseOfAFormattedOutputIsReported) {
  // A formatted output on a full device: its records cannot reach it.
  connect(40, "/dev/full", "FORMATTED", "REPLACE");
  int in = 0, out = 40, ierr = 0;
  SRES73(in, "DEFAULT", out, "FORMATTED", 0, ierr);
  std::vector<float> record = {4, 1, 2, 3};
  int lenrec = 4;
  PRES73("HIERARCH", 4, record.data(), lenrec, ierr);
  messages();
  CLOS73(0, ierr);
  EXPECT_EQ(ierr, -7349);
  EXPECT_EQ(messages(), (std::vector<std::string>{" *** ERROR CLOS73, FLAG= -7349 Error closing result file."}));
  EXPECT_FALSE(rio::is_open(40));
}

}  // namespace
