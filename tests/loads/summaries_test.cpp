// Load summaries of a frequency-domain depth: the total load summary per
// heading and period and the transfer functions of base shear and
// overturning moment on TRF.out.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "frame/standin_status.h"
#include "frame/page.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/frequency_domain.h"
#include "loads/loads_services.h"
#include "memberloads/harmonic_totals.h"
#include "memberloads/memberloads_services.h"
#include "platform/block.h"
#include "platform/record_io.h"
#include "support/test_support.h"

namespace {

using namespace haldutest;

constexpr int kListing = 81;
constexpr int kTransfer = 940;

class FrequencySummaries : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_block(gPrintControlBlock);
    gPrintControlBlock.linesPerPage = 100000;
    gPrintControlBlock.listingUnit = kListing;
    reset_run_blocks();
    reset_load_tables();
    reset_block(gHarmonicTotals);
    reset_block(gLoadCaseTotals);
    reset_block(gStructureTotalsBlock);
    reset_block(gWAVNUM);
    gRunControlBlock.LOADFS = 2;
    let_standins_pass(true);  // the weight and buoyancy summary is not built yet
    ASSERT_EQ(rio::open(kListing, {.file = dir.file("listing.txt"), .status = "REPLACE"}), 0);
    ASSERT_EQ(rio::open(kTransfer, {.file = dir.file("TRF.out"), .status = "REPLACE"}), 0);
  }
  void TearDown() override {
    let_standins_pass(false);
    rio::close(kListing);
    rio::close(kTransfer);
  }
  std::vector<std::string> read(const char* name) {
    rio::close(kListing);
    rio::close(kTransfer);
    return lines(readFile(dir.path() / name));
  }
  static std::string e16(float v) {
    char field[17];
    rio::writei(CharRef(field, 16), "(1P,E16.4)", v);
    return std::string(field, 16);
  }
  TempDir dir;
};

// One vertical cylinder at heading 0, two periods: the harmonic force is
// along x, the harmonic moment about y; the summary samples one period.
TEST_F(FrequencySummaries, HeadingAndPeriodBlocksAndTransferFunctions) {
  gSeaStateTable.NSEAST = 1;
  gFrequencySeaStates.SEASTF(1, 8) = 0.0f;
  gWaveFrequencyLists.WAVFRQ(1) = 2.0f;
  gWaveFrequencyLists.WAVFRQ(4) = 0.5f;
  gWaveFrequencyLists.WAVFRQ(5) = 0.8f;
  gWaveFrequencyLists.WAVAMP(1) = 2.0f;
  gWaveFrequencyLists.WAVAMP(2) = 1.0f;
  gWAVNUM(1) = 0.0255f;
  gWAVNUM(2) = 0.0652f;
  const std::complex<float> fx[2] = {{3.1e5f, -4.2e5f}, {-1.7e5f, 0.9e5f}};
  const std::complex<float> my[2] = {{-2.3e7f, 1.1e7f}, {0.4e7f, 0.8e7f}};
  for (int J = 1; J <= 2; ++J) {
    gHarmonicTotals.FX(J) = fx[J - 1];
    gHarmonicTotals.MY(J) = my[J - 1];
    gLoadCaseTotals.FZ(J) = -1.5e6f;  // buoyancy, a constant load
  }
  gRunControlBlock.IMASS = 1;
  gStructureTotalsBlock.AMTOT(1) = 7.5e5f;
  int status = 0;
  SUML84(status);
  EXPECT_EQ(status, 0);

  const std::vector<std::string> t = read("TRF.out");
  ASSERT_EQ(t.size(), 9u + 2u + 1u);
  EXPECT_EQ(t[1], "SUMMARY OF TRANSFER FUNCTIONS OF BASE SHEAR AND OVERTURNING MOMENT (GLOBAL MAGNITUDE/WAVE HEIGHT):");
  EXPECT_EQ(t[2], "THE MOMENT REFERENCE POINT SPECIFIED AS:    XM=       0.000   YM=       0.000   ZM=       0.000");
  EXPECT_EQ(t[5], "    SEA-CARD    WAVE PROPAG.       FREQUENCY       WAVE           BASE-SHEAR        MOMENT");
  for (int J = 1; J <= 2; ++J) {
    const std::string& row = t[static_cast<size_t>(8 + J)];
    ASSERT_EQ(row.size(), 12u + 9u * 16u);
    EXPECT_EQ(row.substr(0, 12), "           1");
    // Base-shear magnitude |FX| and moment magnitude |MY| per unit amplitude.
    EXPECT_EQ(row.substr(12 + 3 * 16, 16), e16(std::abs(fx[J - 1]))) << J;
    EXPECT_EQ(row.substr(12 + 4 * 16, 16), e16(std::abs(my[J - 1]))) << J;
    // The extremes are those of the amplitude a |FX|.
    const float a = J == 1 ? 2.0f : 1.0f;
    EXPECT_EQ(row.substr(12 + 5 * 16, 16), e16(-a * std::abs(fx[J - 1])));
    EXPECT_EQ(row.substr(12 + 7 * 16, 16), e16(a * std::abs(fx[J - 1])));
  }
  EXPECT_EQ(t[11], "");

  const std::vector<std::string> l = read("listing.txt");
  auto at = [&](const std::string& text) {
    for (size_t i = 0; i < l.size(); ++i)
      if (l[i] == text) return static_cast<int>(i);
    return -1;
  };
  const int h = at("    HEADING NO. 1   BETA=  0.0");
  ASSERT_GT(h, at(" T O T A L   L O A D   S U M M A R Y :"));
  const int p = at("       PERIOD NO.   1   T=12.57   OMEGA=0.5000   WAVE LENGTH =     246.399");
  ASSERT_EQ(p, h + 2);
  EXPECT_EQ(l[static_cast<size_t>(p + 4)], "             REAL        IMAG                         REAL        IMAG");
  EXPECT_EQ(l[static_cast<size_t>(p + 5)], "       X  3.1000E+05 -4.2000E+05    0.0000E+00     0.0000E+00  0.0000E+00    0.0000E+00");
  EXPECT_EQ(l[static_cast<size_t>(p + 6)], "       Y  0.0000E+00  0.0000E+00    0.0000E+00    -2.3000E+07  1.1000E+07    0.0000E+00");
  EXPECT_EQ(l[static_cast<size_t>(p + 7)], "       Z  0.0000E+00  0.0000E+00   -1.5000E+06     0.0000E+00  0.0000E+00    0.0000E+00");
  EXPECT_GT(at("   X     0.0000E+00     0.0000E+00     0.0000E+00     7.5000E+05"), p);
}

TEST_F(FrequencySummaries, NoHeadingsWriteOnlyTheHeaderBlocks) {
  gWaveFrequencyLists.WAVFRQ(1) = 2.0f;
  int status = 0;
  SUML84(status);
  const std::vector<std::string> t = read("TRF.out");
  ASSERT_EQ(t.size(), 9u);
  EXPECT_EQ(t[8], "");
  EXPECT_EQ(t[7], "      ------    ------------        --------      ----------       ---------      ----------");
}

}  // namespace
