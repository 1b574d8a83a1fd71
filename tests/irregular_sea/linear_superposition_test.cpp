// Set-up of the linear superposition: the sea state's steps and length, the
// component arrays of generated and read seas, the component list file and
// the listing of the set-up.
#include <gtest/gtest.h>
#include <fftw3.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/run.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/linear_superposition.h"
#include "irregular_sea/random_phases.h"
#include "irregular_sea/sea_services.h"
#include "sea_fixture.h"
#include "spectra/sea_input.h"
#include "waves/wave_services.h"

namespace {

using seatest::count_lines;
using seatest::find_line;

class LinearSuperposition : public seatest::SeaTest {
 protected:
  void SetUp() override {
    SeaTest::SetUp();
    reset_sea_input();
    reset_load_tables();
    reset_block(gLinearSuperpositionComponents);
    reset_block(gWaveTable);
    gSeaInputModule.IFLAGS = FFTW_ESTIMATE;
    DEPTH = 40.0f;
    // JONSWAP sea, one direction, Hs 5, Tz 8, cut-off 2 s, 2**8 points of 0.3 s.
    const float fields[][2] = {{2, 1}, {3, 2}, {4, 1}, {5, 30}, {7, 1234}, {8, 2}, {9, 5}, {10, 8},
                               {15, 8}, {16, 1}, {22, 0.3f}};
    for (const auto& f : fields) gWAVGEN.field(static_cast<int>(f[0])) = f[1];
  }
  void TearDown() override {
    reset_sea_input();
    reset_block(gLinearSuperpositionComponents);
    SeaTest::TearDown();
  }
  int setup() {
    int status = 0;
    SEAS83_LINSUP(status);
    return status;
  }
};

TEST_F(LinearSuperposition, StepsAndLengthOfTheSeaState) {
  struct Case { float simtim, dt, step, M; int steps; };
  const Case cases[] = {
      {0.0f, 0.3f, 0.0f, 8, 256},      // the whole simulation of 2**8 points
      {100.0f, 0.3f, 0.0f, 9, 333},    // nearest integer of 333.33
      {100.0f, 0.4f, 0.0f, 9, 250},
      {100.0f, 0.3f, 0.5f, 9, 200},    // the load step of the card
      {76.8f, 0.3f, 0.0f, 8, 256},     // exactly 2**8 DT
  };
  for (const Case& c : cases) {
    reset_block(gLinearSuperpositionComponents);
    gSEASTS = SEASTS{};
    gWAVGEN.field(15) = c.M;
    gWAVGEN.field(22) = c.dt;
    gSEASTS.at(5) = c.simtim;
    gSEASTS.at(7) = c.step;
    NSTAT = -1;
    EXPECT_EQ(setup(), 0) << c.simtim << " " << c.dt;
    EXPECT_EQ(gSEASTS.at(6), static_cast<float>(c.steps)) << c.simtim << " " << c.dt;
    EXPECT_EQ(NSTAT, c.steps);
    EXPECT_EQ(gSEASTS.at(3), 5.0f);
    EXPECT_EQ(gSEASTS.at(4), 8.0f);
    EXPECT_EQ(gSEASTS.at(7), c.step > 0 ? c.step : c.dt);
  }
  // The main wave: g T^2/(2 pi) tanh(k d) for T = 8 s in 40 m, and twice Hs.
  const double k = seatest::exact_wave_number(2 * seatest::kPi / 8, 9.81, 40);
  EXPECT_NEAR(gWaveTable.WACO(1, 1), 9.81 / (2 * seatest::kPi) * 64 * std::tanh(40 * k), 1e-3);
  EXPECT_EQ(gWaveTable.CRSTMX, 10.0f);
}

TEST_F(LinearSuperposition, TooLongASimulationIsRefused) {
  gSEASTS.at(5) = 77.0f;  // beyond 2**8 x 0.3 = 76.8 s
  EXPECT_EQ(setup(), -2);
  const auto l = listing();
  const int e = find_line(l, " *** ERROR RETURN FROM SEAS83");
  ASSERT_GE(e, 0);
  EXPECT_EQ(l[e + 1], "     ERROR FLAG =    -2");
  EXPECT_EQ(l[e + 2], "     LOAD SIMULATION LENGTH TOO LONG,");
  EXPECT_EQ(l[e + 3], "     SIMTIM= 77.00     SIMLEN= 76.80    ");
}

TEST_F(LinearSuperposition, RestoreIsRefused) {
  gRunControlBlock.ISFSAV = 2;
  EXPECT_EQ(setup(), -1);
  const auto l = listing();
  EXPECT_GE(find_line(l, " *** ERROR RETURN FROM SEAS83"), 0);
  EXPECT_GE(find_line(l, "     SIMULATED KINEMATICS CANNOT BE RESTORED WITH LINEAR SUPERPOSITION"), 0);
  EXPECT_EQ(gLinearSuperpositionComponents.NORAN, 0);
}

TEST_F(LinearSuperposition, ComponentsOfAGeneratedSea) {
  ASSERT_EQ(setup(), 0);
  const LinearSuperpositionComponents& c = gLinearSuperpositionComponents;
  ASSERT_EQ(c.NORAN, 129);
  const float delom = 6.2831855f / 2.0f / 128.0f;
  EXPECT_EQ(c.COMPOM[0], 0.0f);
  EXPECT_NEAR(c.COMPOM[128], 6.2831855f / 2.0f, 1e-5);
  EXPECT_NEAR(c.COMPOM[1], delom, 1e-7);
  // Phases from the seed 1234 (conditioned to 1235), the first and last 0.
  int state = 1235;
  EXPECT_EQ(c.COMPPH[0], 0.0f);
  URAND(state);
  for (int k = 2; k <= 128; ++k) EXPECT_EQ(c.COMPPH[k - 1], 6.2831855f * URAND(state)) << k;
  EXPECT_EQ(c.COMPPH[128], 0.0f);
  // Densities: the JONSWAP spectrum of Hs 5 m on the component grid.
  double m0 = 0;
  for (int k = 0; k < 129; ++k) m0 += c.COMPSD[k] * delom;
  EXPECT_NEAR(4 * std::sqrt(m0), 5.0, 0.05);
  EXPECT_EQ(c.COMPSD[0], 0.0f);
  // Wave numbers at 40 m.
  EXPECT_EQ(c.COMPWK[0], 1e-6f);
  EXPECT_NEAR(c.COMPWK[64], 1.5708 * 1.5708 / 9.81, 2e-5);  // deep enough at 1.57 rad/s
  EXPECT_EQ(c.COMPX3.size(), 3u * 129);
  EXPECT_EQ(c.COMPX1.size(), 129u);
  EXPECT_TRUE(c.PM.empty());
  EXPECT_TRUE(c.phaseWork.empty());
  // The library's plan of the series, made for 2**8 points.
  EXPECT_EQ(gSeaInputModule.planLength, 256);
  EXPECT_EQ(gSeaInputModule.NCOMP, 129);
}

TEST_F(LinearSuperposition, FiveDirectionsShareTheSpectrumAndOneSequence) {
  gWAVGEN.field(4) = 5;
  const float epart[5] = {0.1f, 0.2f, 0.4f, 0.2f, 0.1f};
  for (int d = 0; d < 5; ++d) gWAVGEN.field(16 + d) = epart[d];
  gSeaInputModule.IFCOMP = 1;
  ASSERT_EQ(setup(), 0);
  const LinearSuperpositionComponents& c = gLinearSuperpositionComponents;
  auto sd = [&](int k, int d) { return c.COMPSD[(k - 1) + 129 * (d - 1)]; };
  for (int k = 2; k <= 129; ++k) {
    if (sd(k, 1) > 0) {
      EXPECT_FLOAT_EQ(sd(k, 3) / sd(k, 1), 4.0f) << k;
    }
  }
  // Direction 2 continues the sequence where direction 1 ended.
  int state = 1235;
  for (int k = 1; k <= 129; ++k) URAND(state);
  URAND(state);
  EXPECT_EQ(c.COMPPH[129 + 1], 6.2831855f * URAND(state));
  // The seed print shows the state after the fifth direction.
  for (int k = 132; k <= 5 * 129; ++k) URAND(state);
  const auto l = listing();
  char out[64];
  std::snprintf(out, sizeof out, "    OUTPUT SEED AFTER SIMULATION :%16d", state);
  EXPECT_GE(find_line(l, out), 0);
  EXPECT_GE(find_line(l, "    INPUT SEED GIVEN BY THE USER :            1234"), 0);
  // A generated sea of five directions writes no component list.
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "COMP.lis"));
  EXPECT_GE(find_line(l, "       ENERGY IN EACH COMPONENT WAVE      : EPART1=0.100 EPART2=0.200 EPART3=0.400 "
                         "EPART4=0.200 EPART5=0.100"),
            0);
}

TEST_F(LinearSuperposition, ComponentListFile) {
  gSeaInputModule.IFCOMP = 1;
  for (const char* prefix : {"", "RUN1"}) {
    gSeaInputModule.componentJobPrefix = prefix;
    ASSERT_EQ(setup(), 0);
    const std::string name = std::string(prefix) + "COMP.lis";
    ASSERT_TRUE(std::filesystem::exists(dir_.path() / name)) << name;
    const auto rows = haldutest::lines(haldutest::readFile(dir_.path() / name));
    ASSERT_EQ(rows.size(), 129u);
    const LinearSuperpositionComponents& c = gLinearSuperpositionComponents;
    // "(I10,4(1P,E20.8))": index, amplitude sqrt(2 DELOM S), frequency, phase, wave number.
    const std::string& r = rows[40];
    ASSERT_EQ(r.size(), 90u);
    EXPECT_EQ(r.substr(0, 10), "        41");
    EXPECT_NEAR(std::stod(r.substr(10, 20)), std::sqrt(2 * c.COMPOM[1] * c.COMPSD[40]), 1e-7);
    EXPECT_NEAR(std::stod(r.substr(30, 20)), c.COMPOM[40], 1e-6);
    EXPECT_NEAR(std::stod(r.substr(50, 20)), c.COMPPH[40], 1e-6);
    EXPECT_NEAR(std::stod(r.substr(70, 20)), c.COMPWK[40], 1e-6);
    EXPECT_EQ(r.substr(10, 20).find('.'), 7u);  // 1P: one digit before the point
    EXPECT_EQ(r.substr(10, 20).find('E'), 16u);
    reset_block(gLinearSuperpositionComponents);
  }
}

TEST_F(LinearSuperposition, ListingOfTheSetUp) {
  gPrintControlBlock.traceLevel = 4;
  ASSERT_EQ(setup(), 0);
  const auto l = listing();
  EXPECT_EQ(l[0], " ENTERING SUBROUTINE SEAS83");
  EXPECT_EQ(l[1], "    WITH COMMON INPUT PARAMETERS:");
  EXPECT_EQ(count_lines(l, "    WAVGEN:"), 3);
  EXPECT_EQ(count_lines(l, "    WAVFRQ:"), 4);
  EXPECT_EQ(count_lines(l, "    WAVAMP:"), 3);
  const int b = find_line(l, " T I M E S I M U L A T I O N   O F   W A V E   K I N E M A T I C S :");
  ASSERT_GT(b, 0);
  EXPECT_EQ(l[b + 1], "");
  EXPECT_EQ(l[b + 2], "");
  EXPECT_EQ(l[b + 3], " SETTING UP SEA-STATE PARAMETERS");
  EXPECT_EQ(l[b + 4], " --------------------------------");
  const int p = find_line(l, "    PROPERTIES OF THE GENERATED SEASTATE:");
  ASSERT_GT(p, b);
  EXPECT_EQ(l[p + 1], "       SPECTRUM TYPE                      :   2");
  EXPECT_EQ(l[p + 2], "       SIGNIFICANT WAVE HEIGHT            :  5.000    ");
  EXPECT_EQ(l[p + 5], "       TIME INCREMENT                     : 0.3000    ");
  EXPECT_EQ(l[p + 6], "       NUMBER OF COMPONENT WAVE DIRECTIONS:   1");
  EXPECT_EQ(l[p + 8], "       ACTUAL SIMULATION LENGTH           :  76.80    ");
  EXPECT_EQ(l[p + 9], "       NUMBER OF WORDS ALLOCATED ON MDFILE:          0");
  EXPECT_EQ(l[p + 10], "     NUMBER OF WORDS WRITTEN ON MDFILE  :          0");
  EXPECT_EQ(l.back(), " LEAVING SUBROUTINE SEAS83");
  // The JONSWAP block of the spectrum routine and the seeds are in between.
  EXPECT_GE(find_line(l, "    JONSWAP (JW) SPECTRUM (COMPUTED) :"), 0);
  EXPECT_EQ(gPrintControlBlock.traceLevel, 4);
}

TEST_F(LinearSuperposition, ComponentsOfASeaInput) {
  // Six components from a file, on the grid of their own step.
  std::string text;
  for (int k = 0; k < 6; ++k) {
    char line[80];
    std::snprintf(line, sizeof line, "%d %.6f %.6f %.6f\n", k, 0.5 + 0.1 * k, 0.1 * k, 0.2 + 0.3 * k);
    text += line;
  }
  haldutest::writeFile(dir_.path() / "comp.dat", text);
  SeaInputModule& s = gSeaInputModule;
  s.fileName = "comp.dat";
  s.seainValues[0] = 11;
  s.LSEAIN = true;
  s.IFCOMP = 1;
  int status = 0;
  SEIOPN(status);
  ASSERT_EQ(status, 0);
  // What the time-simulation preprocessing takes from the sea input.
  gWAVGEN.field(3) = 0;
  gWAVGEN.field(15) = static_cast<float>(s.MPOW);
  gWAVGEN.field(22) = s.DELTAT;
  gWAVGEN.field(8) = 2 * s.DELTAT;
  ASSERT_EQ(setup(), 0);
  const LinearSuperpositionComponents& c = gLinearSuperpositionComponents;
  ASSERT_EQ(c.NORAN, s.NUM_SIM / 2 + 1);
  // The first and the last phases are those of the file's grid.
  EXPECT_EQ(c.COMPPH[0], s.PHAGRD[0]);
  EXPECT_EQ(c.COMPPH[0], 0.2f);
  EXPECT_EQ(c.COMPPH[c.NORAN - 1], s.PHAGRD[c.NORAN - 1]);
  for (int k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(c.COMPSD[k], (0.5f + 0.1f * k) / 2) << k;
  // The component list holds the full amplitudes.
  const auto rows = haldutest::lines(haldutest::readFile(dir_.path() / "COMP.lis"));
  ASSERT_EQ(static_cast<int>(rows.size()), c.NORAN);
  EXPECT_NEAR(std::stod(rows[2].substr(10, 20)), 0.7, 1e-6);
}

TEST_F(LinearSuperposition, SavingRunStopsAfterTheProperties) {
  gRunControlBlock.ISFSAV = 3;
  gSEASTS.at(5) = 1000.0f;  // no length check in a run that stops
  const std::string out = dir_.file("listing.txt");
  EXPECT_EXIT(
      {
        rio::OpenSpec openSpec;
        openSpec.file = out;
        openSpec.status = "REPLACE";
        rio::open(seatest::kListingUnit, openSpec);
        int status = 0;
        SEAS83_LINSUP(status);
        std::_Exit(9);
      },
      ::testing::ExitedWithCode(0), "");
  const auto l = haldutest::lines(haldutest::readFile(out));
  const int p = find_line(l, "    PROPERTIES OF THE GENERATED SEASTATE:");
  ASSERT_GT(p, 0);
  const int e = find_line(l, "    EXECUTION IS STOPPED AFTER SAVING OF WAVE KINEMATICS FILE.");
  ASSERT_GT(e, p);
  EXPECT_EQ(l[e + 1], "");
  EXPECT_EQ(l[e + 2], "");
  EXPECT_EQ(l[e + 3], "");
  EXPECT_EQ(l[e + 4], " P R O G R A M   N O R M A L   E N D");
}

}  // namespace
