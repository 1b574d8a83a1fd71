// Global response interface file of a frequency-domain depth: the G1 file
// read back record by record with the interface-record reader.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "program/main_program.h"
#include "frame/page.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/frequency_domain.h"
#include "results/interface_records.h"
#include "loads/loads_services.h"
#include "memberloads/harmonic_totals.h"
#include "platform/block.h"
#include "results/qvx_slots.h"
#include "platform/record_io.h"
#include "results/results_files.h"
#include "results/results_state.h"
#include "storage/storage_services.h"
#include "support/test_support.h"
#include "waves/wave_services.h"

namespace {
using namespace haldutest;
// Puts known sea states and harmonic loads into global blocks, has GF1517 or GRSP84 write them to
// a file in a temporary working folder, and compares what is read back with values worked out from
// the same numbers. GlobalResponse prepares the blocks and the listing unit; GlobalResults derives
// from it and adds the storage and results-file state that GRSP84 needs. The input comes from
// twoByTwo, or stays without headings, and returns through readBack or readResults as a list of
// Record. Each test calls listing() after its last writer call, because that closes the listing
// unit.
std::vector<std::string> readLines(const std::string& f) { return lines(readFile(f)); }

// Must differ from units 4, 9 and 11, which carry the files under test and the scratch copy while
// the listing is still open.
constexpr int kListing = 81;

// One record as delivered by a reader, with as many values as the reader counted, so padding words
// are included.
struct Record {
  std::string name;
  std::vector<float> values;
};

class GlobalResponse : public ::testing::Test {
 protected:
  // The blocks are global and outlive a test, so the resets come first and the values assigned
  // after them hold for this test.
  void SetUp() override {
    reset_block(gPrintControlBlock);
    // High enough that no page break is due within a test, which would shift the fixed line
    // indexes used on the listing.
    gPrintControlBlock.linesPerPage = 100000;
    gPrintControlBlock.listingUnit = kListing;
    gPrintControlBlock.modelExtension = ".FEM";
    reset_run_blocks();
    reset_load_tables();
    reset_block(gHarmonicTotals);
    reset_block(gWAVNUM);
    gRunControlBlock.interfaceUnit = 4;
    // With 2 both writers make a file; the tests set 3 for GF1517, and 1 and 3 for GRSP84, to see
    // that none is made.
    gRunControlBlock.LOADFS = 2;
    gRunControlBlock.ISETOP = 7;
    gRunControlBlock.loadPrefix = "JOB";  // in the working folder
    ASSERT_EQ(rio::open(kListing, {.file = dir.file("listing.txt"), .status = "REPLACE"}), 0);
    // Comes back as the twelfth RWAEX value and the fifth WGLOBDEF value, and enters the expected
    // angular frequency through tanh(k d).
    DEPTH = 150.0f;
  }
  void TearDown() override {
    rio::close(4);
    rio::close(kListing);
  }
  // Two headings (0 and 90 degrees) and two frequencies, with distinct
  // harmonic loads per pair.
  void twoByTwo() {
    gSeaStateTable.NSEAST = 2;
    // Headings are given in degrees but written in radians, so 90 here is expected as pi/2 on the
    // file.
    gFrequencySeaStates.SEASTF(1, 8) = 0.0f;
    gFrequencySeaStates.SEASTF(2, 8) = 90.0f;
    // Element 1 holds the number of frequencies and the frequencies themselves start at element 4.
    gWaveFrequencyLists.WAVFRQ(1) = 2.0f;
    gWaveFrequencyLists.WAVFRQ(4) = 0.5f;
    gWaveFrequencyLists.WAVFRQ(5) = 1.0f;
    gWaveFrequencyLists.WAVAMP(1) = 1.5f;
    gWaveFrequencyLists.WAVAMP(2) = 0.75f;
    // Chosen to suit the frequencies above: sqrt(9.81 * 0.0255) is about 0.5 and sqrt(9.81 *
    // 0.1019) about 1.0, as tanh(k d) is nearly 1 at 150 m.
    gWAVNUM(1) = 0.0255f;
    gWAVNUM(2) = 0.1019f;
    // Frequency runs fastest within a heading, so J = 3 is heading 2 with frequency 1. The offsets
    // 1 to 12 on a base of 1000 J keep the 48 numbers distinct, so a swapped pair or component
    // cannot pass.
    for (int J = 1; J <= 4; ++J) {
      HarmonicTotals& h = gHarmonicTotals;
      const float b = 1000.0f * J;
      // The one negative part of each pair; it shows a lost sign or a conjugated value.
      h.FX(J) = {b + 1, -(b + 2)};
      h.FY(J) = {b + 3, b + 4};
      h.FZ(J) = {b + 5, b + 6};
      h.MX(J) = {b + 7, b + 8};
      h.MY(J) = {b + 9, b + 10};
      h.MZ(J) = {b + 11, b + 12};
    }
  }
  std::vector<std::string> listing() {
    // The unit is closed before the file is read, so that buffered lines are in it.
    rio::close(kListing);
    return readLines(dir.file("listing.txt"));
  }
  std::vector<Record> readBack() {
    std::vector<Record> out;
    // The reader keeps its look-ahead in a global block between calls; a record left from an
    // earlier file must not turn up in this one.
    reset_block(gInterfaceRecordLookAhead);
    EXPECT_EQ(rio::open(9, {.file = dir.file("JOBG1.FEM"), .status = "OLD"}), 0);
    // The bound ends the loop even if the reader reports neither an error nor the end of the file.
    for (int guard = 0; guard < 100; ++guard) {
      Text<8> name;
      float values[64];
      char text[4 * 72];
      int n = 0, lines = 0, ios = 0;
      bool eof = false, complete = true;
      REDREC(9, 1, name, values, 64, n, text, 72, 4, eof, complete, lines, ios);
      if (ios != 0) break;
      if (guard > 0)  // the first call delivers the reader's priming record
        out.push_back({std::string(rtrim(name.view())), std::vector<float>(values, values + n)});
      // Tested after the record is stored, so a record delivered together with the end of the file
      // is kept.
      if (eof) break;
    }
    rio::close(9);
    return out;
  }
  TempDir dir;
  ScopedWorkingDir cwd{dir.path()};
};

TEST_F(GlobalResponse, RecordsPerHeadingAndFrequency) {
  twoByTwo();
  int status = 0;
  GF1517(status);
  ASSERT_EQ(status, 0);
  const std::vector<Record> r = readBack();
  // DATE, PBODCAR, one RWAEX for each of the four pairs, and IEND.
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(r[0].name, "DATE");
  ASSERT_EQ(r[1].name, "PBODCAR");
  ASSERT_EQ(r[1].values.size(), 32u);  // 30 values padded to a multiple of four
  std::vector<float> body(30, 0.0f);
  body[0] = 9.81f;
  body[1] = 1025.0f;
  body[4] = body[5] = body[8] = body[16] = 1.0f;
  body[6] = 1517.0f;
  for (int i = 0; i < 30; ++i) EXPECT_FLOAT_EQ(r[1].values[i], body[i]) << "PBODCAR value " << i + 1;

  // RWAEX loads are divided by density times gravity, 10055.25 here, so the real FX of pair 1,
  // 1001, is expected as about 0.09955.
  const float rhog = 1025.0f * 9.81f;
  for (int J = 1; J <= 4; ++J) {
    const Record& w = r[1 + J];
    ASSERT_EQ(w.name, "RWAEX");
    ASSERT_EQ(w.values.size(), 24u);
    const int heading = (J - 1) / 2 + 1, freq = (J - 1) % 2 + 1;
    const float k = freq == 1 ? 0.0255f : 0.1019f;
    // Value 1 is the pair number, 7 the program identification, 8 the amplitude, 9 the heading in
    // radians, 11 the wave length 2 pi / k (about 246.4 for k = 0.0255) and 12 the depth.
    const float expected[12] = {static_cast<float>(J), 0.0f, 1.0f, 0.0f, 7.0f, 1.0f, 1517.0f,
                                freq == 1 ? 1.5f : 0.75f, heading == 1 ? 0.0f : static_cast<float>(std::numbers::pi / 2),
                                0.0f, static_cast<float>(2 * std::numbers::pi) / k, 150.0f};
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(w.values[i], expected[i]) << "pair " << J << " value " << i + 1;
    const float b = 1000.0f * J;
    // The record holds the six real parts first, as values 13 to 18, and then the six imaginary
    // parts, as values 19 to 24.
    const float re[6] = {b + 1, b + 3, b + 5, b + 7, b + 9, b + 11};
    const float im[6] = {-(b + 2), b + 4, b + 6, b + 8, b + 10, b + 12};
    for (int c = 0; c < 6; ++c) {
      EXPECT_FLOAT_EQ(w.values[12 + c], re[c] / rhog);
      EXPECT_FLOAT_EQ(w.values[18 + c], im[c] / rhog);
    }
  }
  EXPECT_EQ(r[6].name, "IEND");
  EXPECT_FLOAT_EQ(r[6].values[0], 0.0f);

  const std::vector<std::string> l = listing();
  ASSERT_GE(l.size(), 7u);
  EXPECT_EQ(l[1], " WRITING GLOBAL RESPONSE INTERFACE FILE");
  EXPECT_EQ(rtrim(l[3]), "    FILE NAME               : JOBG1.FEM");
  EXPECT_EQ(l[6], "    PROGRAM IDENTIFICATION  : 1517");
}

TEST_F(GlobalResponse, NoPairsAndOtherLoadTypes) {
  // No headings: DATE, PBODCAR and IEND only.
  int status = 0;
  // SetUp has cleared the sea-state tables and twoByTwo is not called, so there is no heading to
  // form a pair with.
  GF1517(status);
  ASSERT_EQ(status, 0);
  const std::vector<Record> r = readBack();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].name, "DATE");
  EXPECT_EQ(r[1].name, "PBODCAR");
  EXPECT_EQ(r[2].name, "IEND");

  // A time-domain run writes nothing and reports nothing.
  std::filesystem::remove(dir.file("JOBG1.FEM"));
  gRunControlBlock.LOADFS = 3;
  GF1517(status);
  EXPECT_EQ(status, 0);
  // The first half of the test made this very file, so the check means something only because it
  // was removed before the second call.
  EXPECT_FALSE(std::filesystem::exists(dir.file("JOBG1.FEM")));
}

TEST_F(GlobalResponse, OpenFailureIsReported) {
  gRunControlBlock.loadPrefix = "missing/JOB";
  twoByTwo();
  int status = 0;
  GF1517(status);
  EXPECT_EQ(status, -2);
  const std::vector<std::string> l = listing();
  ASSERT_GE(l.size(), 12u);
  EXPECT_EQ(l[7], " *** ERROR OPENING GLOBAL RESPONSE INTERFACE FILE");
  EXPECT_EQ(rtrim(l[8]), "     missing/JOBG1.FEM");
  EXPECT_EQ(l[11], " *** ERROR RETURN FROM SUBROUTINE GF1517");
  EXPECT_EQ(l[12], "     IERR=   -2");
}

// The global results file through the results-file layer: every record read
// back in order, per kind.
class GlobalResults : public GlobalResponse {
 protected:
  void SetUp() override {
    // The base runs first because it opens the listing unit that gSAFE.IW is pointed at below.
    GlobalResponse::SetUp();
    reset_storage_state();
    reset_block(gArraySlotTable);
    reset_results_state();
    gSAFE.IW = kListing;
    int status = 0;
    OPNDHS(status);
    ASSERT_EQ(status, 0);
  }
  void TearDown() override {
    // Called while the storage state still describes what is open; the resets follow, and the base
    // closes the listing last.
    MACL02(0);
    reset_storage_state();
    reset_block(gArraySlotTable);
    reset_results_state();
    GlobalResponse::TearDown();
  }
  // The records of the file of the option, read back through the layer.
  std::vector<Record> readResults(int option) {
    std::vector<Record> out;
    float record[128];
    if (option == 4) {
      Text<8> cstat("READ");
      OPEN73(8, "", dir.file("JOBG1.QVD"), "", cstat);
      // The status goes in as READ and is overwritten by the call, which must answer RESULTS for
      // this file.
      EXPECT_EQ(rtrim(cstat.view()), "RESULTS");
      int ref = 1, ierr = 0;
      CSEL73(ref, ierr);
      EXPECT_EQ(ierr, 0);
      // Records are fetched group by group, so the order of groups in the result is the order of
      // this list, and just the order within a group comes from the file.
      for (const char* group : {"IDENT", "DATE", "WGLOBDEF", "WBODCON", "WDRESREF", "WBODY", "W1EXFORC"}) {
        for (int guard = 0; guard < 50; ++guard) {
          Text<8> name(group);
          int nw = 0, lenrec = 128;
          // Here the name selects the group to read; in the sequential branch below it goes in
          // blank and the call fills it.
          GREC73(name, nw, record, lenrec, ierr);
          // A group with no further record ends the inner loop alone. A group that is absent
          // altogether shows later, when the test compares the names.
          if (ierr != 0) break;
          out.push_back({group, std::vector<float>(record, record + nw)});
        }
      }
      CLOS73(0, ierr);
      return out;
    }
    const bool formatted = option == 2;
    const std::string path = dir.file(formatted ? "JOBG1.QVX" : "JOBG1.QVB");
    rio::OpenSpec openSpec;
    openSpec.file = path;
    openSpec.form = formatted ? "FORMATTED" : "UNFORMATTED";
    openSpec.status = "OLD";
    EXPECT_EQ(rio::open(9, openSpec), 0);
    // The information record of W1EXFORC defines the group on the output
    // file too: a scratch file of the test's own.
    const std::string copy = dir.file("copy.qvx");
    rio::OpenSpec copySpec;
    copySpec.file = copy;
    copySpec.status = "REPLACE";
    EXPECT_EQ(rio::open(11, copySpec), 0);
    int in = 9, outFile = 11, ierr = 0;
    SRES73(in, openSpec.form, outFile, "FORMATTED", 0, ierr);
    // The file has no IRECSIZE record: its continuation records are as long
    // as the writer's start value (1024 words) allows.
    if (!formatted) results::st().recordSize[results::st().inputSlot - 1] = 1024;
    for (int guard = 0; guard < 50; ++guard) {
      Text<8> name;
      int nw = 0, lenrec = 128;
      GREC73(name, nw, record, lenrec, ierr);
      // A group the reader knows only from the predefined table, or not at
      // all, still delivers its record; IEND comes as the end of the data.
      if (ierr != 0 && ierr != 7309 && ierr != 7331 && ierr != 7301) break;
      out.push_back({std::string(rtrim(name.view())), std::vector<float>(record, record + nw)});
      // 7301 arrives with the IEND record itself, so the loop stops after that record has been
      // stored.
      if (ierr == 7301) break;
    }
    rio::close(9);
    rio::close(11);
    return out;
  }
};

TEST_F(GlobalResults, RecordsOfEveryKind) {
  twoByTwo();
  gRunControlBlock.loadPrefix = "JOB";
  const float g = 9.81f, rho = 1025.0f;
  for (int option : {2, 3, 4}) {
    SCOPED_TRACE(option);
    // OPT counts from 0, so this is option 3 of the input: 2 gives QVX, 3 gives QVB and 4 gives
    // QVD.
    gSpecialOptions.OPT[2] = option;
    int status = 0;
    GRSP84(status);
    ASSERT_EQ(status, 0);
    std::vector<Record> r = readResults(option);
    // The sequential kinds end with IEND; the order of the others is the
    // order of writing in both cases.
    if (option != 4) {
      ASSERT_FALSE(r.empty());
      EXPECT_EQ(r.back().name, "IEND");
      ASSERT_EQ(r.back().values.size(), 4u);
      EXPECT_EQ(r.back().values[0], 4.0f);
      EXPECT_EQ(r.back().values[1], 2.0f);
      r.pop_back();
    }
    const std::vector<std::string> names = {"IDENT", "DATE", "WGLOBDEF", "WBODCON", "WDRESREF", "WDRESREF",
                                            "WDRESREF", "WDRESREF", "WBODY", "W1EXFORC", "W1EXFORC", "W1EXFORC",
                                            "W1EXFORC"};
    ASSERT_EQ(r.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(r[i].name, names[i]) << i;
    // Apart from DATE, each record starts with its own number of values: 5 here and for WGLOBDEF,
    // 7 for WBODCON, 10 for WDRESREF, 32 for WBODY, 16 for W1EXFORC and 4 for IEND.
    EXPECT_EQ(r[0].values, (std::vector<float>{5, 1, 1, 0, 0}));
    ASSERT_GE(r[1].values.size(), 5u);
    EXPECT_EQ(r[1].values[0], 81.0f);
    EXPECT_EQ(r[1].values[3], 4.0f);
    EXPECT_EQ(r[1].values[4], 72.0f);
    EXPECT_EQ(r[2].values, (std::vector<float>{5, g, rho, 1.0f, 150.0f}));
    EXPECT_EQ(r[3].values, (std::vector<float>{7, 1, 1, 1, 1, 1, 0}));
    for (int J = 1; J <= 4; ++J) {
      const Record& w = r[3 + J];
      ASSERT_EQ(w.values.size(), 10u);
      const int heading = (J - 1) / 2 + 1, freq = (J - 1) % 2 + 1;
      const double k = freq == 1 ? 0.0255 : 0.1019;
      // Angular frequency from the dispersion relation omega^2 = g k tanh(k d).
      const double omega = std::sqrt(9.81 * k * std::tanh(k * 150.0));
      const std::vector<float> head = {10, static_cast<float>(J), 1, 2, 1, static_cast<float>(heading)};
      EXPECT_EQ(std::vector<float>(w.values.begin(), w.values.begin() + 6), head);
      EXPECT_FLOAT_EQ(w.values[6], heading == 1 ? 0.0f : static_cast<float>(std::numbers::pi / 2));
      EXPECT_EQ(w.values[7], 2.0f);
      EXPECT_EQ(w.values[8], static_cast<float>(freq));
      // The tolerance tells the frequency derived from k apart from the input one: for k = 0.0255
      // omega is about 0.49992, which differs from 0.5 by far more than one part in a million.
      EXPECT_NEAR(w.values[9], omega, 1e-6 * omega);
    }
    std::vector<float> body(32, 0.0f);
    body[0] = 32;
    body[1] = body[2] = body[6] = 1;
    EXPECT_EQ(r[8].values, body);
    for (int J = 1; J <= 4; ++J) {
      const Record& f = r[8 + J];
      ASSERT_EQ(f.values.size(), 16u);
      // Unlike RWAEX, these loads are not divided by density times gravity, and the real and
      // imaginary parts alternate component by component.
      const float b = 1000.0f * J;
      const std::vector<float> expected = {16, 1, static_cast<float>(J), 1, b + 1, -(b + 2), b + 3, b + 4,
                                           b + 5, b + 6, b + 7, b + 8, b + 9, b + 10, b + 11, b + 12};
      EXPECT_EQ(f.values, expected) << "pair " << J;
    }
  }
  const std::vector<std::string> l = listing();
  // Finds the first such heading, which belongs to the QVX file because option 2 is run first.
  const int at = [&] {
    for (size_t i = 0; i < l.size(); ++i)
      if (l[i] == "    WRITING GLOBAL QVX TYPE RESPONSE FILE ") return static_cast<int>(i);
    return -1;
  }();
  ASSERT_GE(at, 0);
  EXPECT_EQ(rtrim(l[at + 1]), "    FILE NAME                   :JOBG1.QVX");
}

TEST_F(GlobalResults, NoPairsZeroDepthAndTimeDomain) {
  // No headings: no WDRESREF, no W1EXFORC, a table of zero pairs; depth 0
  // gives 0.0 as the fourth WGLOBDEF value.
  gRunControlBlock.loadPrefix = "JOB";
  // Set after SetUp, which puts the depth at 150.
  DEPTH = 0.0f;
  gSpecialOptions.OPT[2] = 2;
  int status = 0;
  GRSP84(status);
  ASSERT_EQ(status, 0);
  const std::vector<Record> r = readResults(2);
  std::vector<std::string> names;
  for (const Record& x : r) names.push_back(x.name);
  EXPECT_EQ(names, (std::vector<std::string>{"IDENT", "DATE", "WGLOBDEF", "WBODCON", "WBODY", "IEND"}));
  ASSERT_EQ(r[2].values.size(), 5u);
  EXPECT_EQ(r[2].values[3], 0.0f);

  // Time-domain and deterministic runs: -5 with the line, no file.
  for (int loadfs : {1, 3}) {
    std::filesystem::remove(dir.file("JOBG1.QVB"));
    gRunControlBlock.LOADFS = loadfs;
    gSpecialOptions.OPT[2] = 3;
    GRSP84(status);
    EXPECT_EQ(status, -5);
    EXPECT_FALSE(std::filesystem::exists(dir.file("JOBG1.QVB")));
  }
  const std::vector<std::string> l = listing();
  int lines = 0;
  // Each comparison adds 0 or 1, so the total of 2 means one message for each of the two runs.
  for (const std::string& x : l) lines += x == " *** Time domain loading to be written to QVX";
  EXPECT_EQ(lines, 2);
}

TEST_F(GlobalResults, OpenFailureIsReported) {
  twoByTwo();
  gRunControlBlock.loadPrefix = "missing/JOB";
  for (int option : {2, 4}) {
    gSpecialOptions.OPT[2] = option;
    int status = 0;
    GRSP84(status);
    EXPECT_EQ(status, -2) << option;
  }
  const std::vector<std::string> l = listing();
  int opening = 0, returns = 0;
  for (size_t i = 0; i < l.size(); ++i) {
    if (l[i] == " *** Error opening results interface file") {
      ++opening;
      ASSERT_LT(i + 1, l.size());
      // The first message comes from option 2 and the second from option 4, so the running count
      // gives the expected extension.
      EXPECT_EQ(rtrim(l[i + 1]), std::string("     missing/JOBG1") + (opening == 1 ? ".QVX" : ".QVD"));
    }
    returns += l[i] == " *** Error return from subroutine GF1517";
  }
  EXPECT_EQ(opening, 2);
  EXPECT_EQ(returns, 2);
}

}  // namespace
