// Global response interface file of a frequency-domain depth: the G1 file
// read back record by record with the interface-record reader.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "frame/page.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/frequency_domain.h"
#include "loads/interface_records.h"
#include "loads/loads_services.h"
#include "memberloads/harmonic_totals.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "support/test_support.h"
#include "waves/wave_services.h"

namespace {
using namespace haldutest;
std::vector<std::string> readLines(const std::string& f) { return lines(readFile(f)); }

constexpr int kListing = 81;

struct Record {
  std::string name;
  std::vector<float> values;
};

class GlobalResponse : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_block(gPrintControlBlock);
    gPrintControlBlock.linesPerPage = 100000;
    gPrintControlBlock.listingUnit = kListing;
    gPrintControlBlock.modelExtension = ".FEM";
    reset_run_blocks();
    reset_load_tables();
    reset_block(gHarmonicTotals);
    reset_block(gWAVNUM);
    gRunControlBlock.interfaceUnit = 4;
    gRunControlBlock.LOADFS = 2;
    gRunControlBlock.ISETOP = 7;
    gRunControlBlock.loadPrefix = (dir.path() / "JOB").string();
    ASSERT_LE((dir.path() / "JOB").string().size(), 40u);
    ASSERT_EQ(rio::open(kListing, {.file = dir.file("listing.txt"), .status = "REPLACE"}), 0);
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
    gFrequencySeaStates.SEASTF(1, 8) = 0.0f;
    gFrequencySeaStates.SEASTF(2, 8) = 90.0f;
    gWaveFrequencyLists.WAVFRQ(1) = 2.0f;
    gWaveFrequencyLists.WAVFRQ(4) = 0.5f;
    gWaveFrequencyLists.WAVFRQ(5) = 1.0f;
    gWaveFrequencyLists.WAVAMP(1) = 1.5f;
    gWaveFrequencyLists.WAVAMP(2) = 0.75f;
    gWAVNUM(1) = 0.0255f;
    gWAVNUM(2) = 0.1019f;
    for (int J = 1; J <= 4; ++J) {
      HarmonicTotals& h = gHarmonicTotals;
      const float b = 1000.0f * J;
      h.FX(J) = {b + 1, -(b + 2)};
      h.FY(J) = {b + 3, b + 4};
      h.FZ(J) = {b + 5, b + 6};
      h.MX(J) = {b + 7, b + 8};
      h.MY(J) = {b + 9, b + 10};
      h.MZ(J) = {b + 11, b + 12};
    }
  }
  std::vector<std::string> listing() {
    rio::close(kListing);
    return readLines(dir.file("listing.txt"));
  }
  std::vector<Record> readBack() {
    std::vector<Record> out;
    reset_block(gInterfaceRecordLookAhead);
    EXPECT_EQ(rio::open(9, {.file = dir.file("JOBG1.FEM"), .status = "OLD"}), 0);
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
      if (eof) break;
    }
    rio::close(9);
    return out;
  }
  TempDir dir;
};

TEST_F(GlobalResponse, RecordsPerHeadingAndFrequency) {
  twoByTwo();
  int status = 0;
  GF1517(status);
  ASSERT_EQ(status, 0);
  const std::vector<Record> r = readBack();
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

  const float rhog = 1025.0f * 9.81f;
  for (int J = 1; J <= 4; ++J) {
    const Record& w = r[1 + J];
    ASSERT_EQ(w.name, "RWAEX");
    ASSERT_EQ(w.values.size(), 24u);
    const int heading = (J - 1) / 2 + 1, freq = (J - 1) % 2 + 1;
    const float k = freq == 1 ? 0.0255f : 0.1019f;
    const float expected[12] = {static_cast<float>(J), 0.0f, 1.0f, 0.0f, 7.0f, 1.0f, 1517.0f,
                                freq == 1 ? 1.5f : 0.75f, heading == 1 ? 0.0f : static_cast<float>(std::numbers::pi / 2),
                                0.0f, static_cast<float>(2 * std::numbers::pi) / k, 150.0f};
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(w.values[i], expected[i]) << "pair " << J << " value " << i + 1;
    const float b = 1000.0f * J;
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
  EXPECT_EQ(rtrim(l[3]), "    FILE NAME               : " + (dir.path() / "JOBG1.FEM").string());
  EXPECT_EQ(l[6], "    PROGRAM IDENTIFICATION  : 1517");
}

TEST_F(GlobalResponse, NoPairsAndOtherLoadTypes) {
  // No headings: DATE, PBODCAR and IEND only.
  int status = 0;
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
  EXPECT_FALSE(std::filesystem::exists(dir.file("JOBG1.FEM")));
}

TEST_F(GlobalResponse, OpenFailureIsReported) {
  gRunControlBlock.loadPrefix = (dir.path() / "missing" / "JOB").string();
  twoByTwo();
  int status = 0;
  GF1517(status);
  EXPECT_EQ(status, -2);
  const std::vector<std::string> l = listing();
  ASSERT_GE(l.size(), 12u);
  EXPECT_EQ(l[7], " *** ERROR OPENING GLOBAL RESPONSE INTERFACE FILE");
  EXPECT_EQ(rtrim(l[8]), "     " + (dir.path() / "missing" / "JOBG1.FEM").string());
  EXPECT_EQ(l[11], " *** ERROR RETURN FROM SUBROUTINE GF1517");
  EXPECT_EQ(l[12], "     IERR=   -2");
}

}  // namespace
