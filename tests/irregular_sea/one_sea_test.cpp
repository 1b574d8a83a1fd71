// The one-sea simulation: its choice of component frequencies and count,
// and the stored simulation it writes, read back as the main path's.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/grid_readback.h"
#include "irregular_sea/grid_simulation.h"
#include "irregular_sea/random_phases.h"
#include "irregular_sea/sea_services.h"
#include "irregular_sea/spectra.h"
#include "waves/member_state.h"
#include "sea_fixture.h"
#include "storage/storage_services.h"
#include "support/test_support.h"

namespace {

using seatest::find_line;
constexpr double kStep = 0.0062831854;

class OneSea : public seatest::SeaTest {};

// Hs and Tz of the used components by the trapezoid rule in double.
void moments(int n, int type, double& hs, double& tz) {
  const SimulationComponentTables& t = gSimulationComponentTables;
  double m0 = 0.0, m2 = 0.0;
  for (int k = 2; k <= n; ++k) {
    const double a = t.OMEGA(k - 1), b = t.OMEGA(k);
    const double sa = type == 1 ? t.PM(k - 1) : t.JW(k - 1), sb = type == 1 ? t.PM(k) : t.JW(k);
    m0 += 0.5 * (sa + sb) * (b - a);
    m2 += 0.5 * (a * a * sa + b * b * sb) * (b - a);
  }
  hs = 4.0 * std::sqrt(m0);
  tz = 2.0 * seatest::kPi * std::sqrt(m0 / m2);
}

TEST_F(OneSea, ComponentsOnTheirGridUntilHsAndTzAreMet) {
  for (int type : {1, 2}) {
    SCOPED_TRACE(type);
    float sa = 0, sb = 0, gamma = 0, alpha = 0, user = -1.0f;
    int n = 2000, seed = 4711, first = 0;
    SPECTR_SEA1SIM(n, 4.0f, 8.0f, sa, sb, gamma, alpha, type, 9.81f, seed, 1, user, first);
    ASSERT_GT(n, 1);
    ASSERT_GT(first, 1);
    EXPECT_EQ(seed, 4711);  // no offsets drawn
    const SimulationComponentTables& t = gSimulationComponentTables;
    for (int k = 1; k <= n; ++k) EXPECT_NEAR(t.OMEGA(k), (first + k - 2) * kStep, 1e-5) << k;
    // The first component carries a density above 0.001, the one before not.
    EXPECT_GT(type == 1 ? t.PM(1) : t.JW(1), 0.001f);
    double hs = 0, tz = 0;
    moments(n, type, hs, tz);
    EXPECT_LT(std::fabs(hs - 4.0) / 4.0, 0.005);
    EXPECT_LT(std::fabs(tz - 8.0) / 8.0, 0.01);
    EXPECT_NEAR(user, t.OMEGA(n), 1e-6);  // the calculated shortest frequency is taken
  }
  const auto l = listing();
  const int p = find_line(l, "    SMALLEST WAVE PERIOD (CALCULATED) CONTAINED IN THE GENERATED IRREGULAR SEA IS (seconds) : ");
  ASSERT_GE(p, 0);
  EXPECT_EQ(l[p].substr(l[p].size() - 8), l[p + 1].substr(l[p + 1].size() - 8));
  EXPECT_GT(find_line(l, "    NUMBER OF WAVE COMPONENT (CALCULATED AND USED IN THE FOLLOWING SIMULATION) IS: "), p);
}

TEST_F(OneSea, OffsetsFromTheConditionedStateAndTooFewComponents) {
  float sa = 0, sb = 0, gamma = 0, alpha = 0, user = -1.0f;
  int n = 2000, seed = 7, first = 0;
  SPECTR_SEA1SIM(n, 4.0f, 8.0f, sa, sb, gamma, alpha, 1, 9.81f, seed, 0, user, first);
  ASSERT_GT(n, 1);
  // The state is conditioned as a seed before every draw.
  int state = 7;
  std::vector<double> u(2000);
  for (double& x : u) {
    int once = 1;
    condition_seed(once, state);
    x = URAND(state);
  }
  EXPECT_EQ(seed, state);
  const SimulationComponentTables& t = gSimulationComponentTables;
  for (int k = 1; k <= n; ++k) {
    const int i = first + k - 1;
    EXPECT_NEAR(t.OMEGA(k), static_cast<float>(i - 1) * kStep + static_cast<float>(u[i - 1]) * kStep, 1e-5) << k;
  }

  // A shortest frequency given by the user (pi, a cut-off period of 2 s):
  // the components end there.
  n = 2000;
  user = static_cast<float>(seatest::kPi);
  SPECTR_SEA1SIM(n, 4.0f, 8.0f, sa, sb, gamma, alpha, 1, 9.81f, seed, 1, user, first);
  ASSERT_GT(n, 1);
  EXPECT_NEAR(t.OMEGA(n), seatest::kPi, kStep);
  EXPECT_EQ(n, static_cast<int>((seatest::kPi - t.OMEGA(1)) / kStep + 0.1) + 1);

  // Too few components to reach Hs and Tz: the message and no components.
  n = 80;
  user = -1.0f;
  SPECTR_SEA1SIM(n, 4.0f, 8.0f, sa, sb, gamma, alpha, 1, 9.81f, seed, 1, user, first);
  EXPECT_EQ(n, 0);
  const auto l = listing();
  const int given = find_line(l, "    HOWEVER, SMALLEST WAVE PERIOD (USER SPECIFIED) CONTAINED IN THE GENERATED IRREGULAR SEA IS "
                             "(seconds) :     2.00");
  ASSERT_GT(given, 0);
  EXPECT_EQ(l[given + 1], "    SMALLEST WAVE PERIOD (USED)IN THE FOLLOWING CALCULATION ACCORDING TO INPUT IS (seconds) :     2.00");
  EXPECT_GE(find_line(l, "    THE USER SPECIFIED WVAE COMPONENT NUMBER IS TOO SMALL ,PLEASE INCREASE NUMBER OF WAVE "
                         "COMPONENT AT LEAST 1000"),
            0);
}

class OneSeaGrid : public seatest::SeaTest {
 protected:
  void SetUp() override {
    SeaTest::SetUp();
    reset_load_tables();
    ASSERT_TRUE(seatest::open_grid_storage(false));
    // Pierson-Moskowitz, one direction, seed 4711, cut-off 2 s, Hs 4, Tz 8;
    // 1000 components; the pentagon of radius 100 with a spacing of 20 in
    // 30 m of water.
    const float fields[][2] = {{2, 1}, {3, 1}, {4, 1}, {6, 1000}, {7, 4711}, {8, 2}, {9, 4}, {10, 8}, {16, 1}, {21, 3}};
    for (const auto& f : fields) gWAVGEN.field(static_cast<int>(f[0])) = f[1];
    seatest::pentagon(100, &gXYCORN.XY[0], &gXYCORN.XY[1], 2);
    gXYCORN.gridValue2 = 20.0f;
    DEPTH = 30.0f;
  }
  void TearDown() override {
    reset_storage_state();
    DEPTH = 0.0f;
    SeaTest::TearDown();
  }
};

TEST_F(OneSeaGrid, StoredLikeTheMainPathAndReadBack) {
  gPrintControlBlock.traceLevel = 4;
  int status = 0;
  SEAS83_SEA1SIM(status);
  ASSERT_EQ(status, 0);
  gPrintControlBlock.traceLevel = 0;
  // 1000 components need 2**11 time points; the series step follows from
  // the component step: 2 pi / (2048 x 0.0062831854).
  EXPECT_EQ(gWAVGEN.field(15), 11.0f);
  const float dt = static_cast<float>(2 * seatest::kPi / (2048 * kStep));
  EXPECT_NEAR(gSEASTS.at(7), dt, 1e-4);
  EXPECT_EQ(NSTAT, 2048);
  SimulationHeader one;
  read_simulation_header(kKinematicsFile, one);
  read_stored_grid(kKinematicsFile, status);
  ASSERT_EQ(status, 0);
  const StoredGridDescription oneSea = gStoredGridDescription;

  // The read-back works on it unchanged: at a level-1 node of a cell the
  // surface is DEPTH + the stored eta of that node, and the sea has about
  // the asked Hs (standard deviation Hs/4 = 1 m).
  GridTransformBlock& tb = gGridTransformBlock;
  tb.IFIL = kKinematicsFile;
  tb.MPOINT = oneSea.MPOINT;
  tb.SWL = DEPTH;
  const int p = oneSea.cells[4];
  const float node[3] = {oneSea.POINTX[static_cast<size_t>(p - 1)], oneSea.POINTY[static_cast<size_t>(p - 1)], 10.0f};
  double sum = 0.0, sum2 = 0.0;
  for (int step = 0; step <= oneSea.MPOINT; ++step) {
    gCurrentMemberState.TIME = static_cast<float>(step) * tb.DT;
    float eta = 0.0f;
    SURFEL(node, eta, status);
    ASSERT_EQ(status, 0);
    const SimulationGridBlock& g = gSimulationGridBlock;
    int k = 4;
    while (k < 8 && g.corner[k] != p) ++k;
    ASSERT_LT(k, 8);
    float record[56];
    int ip = one(23) + (g.cell - 1) * 56 * (oneSea.MPOINT + 1) + 56 * step;
    MARD02(kKinematicsFile, ip, 56, record);
    ASSERT_NEAR(eta, DEPTH + record[7 * k], 1e-5) << "step " << step;
    sum += eta - DEPTH;
    sum2 += (eta - DEPTH) * (eta - DEPTH);
  }
  const double n = oneSea.MPOINT + 1.0, sd = std::sqrt(sum2 / n - (sum / n) * (sum / n));
  EXPECT_GT(sd, 0.7);
  EXPECT_LT(sd, 1.3);

  // The main path with the same exponent on the same grid.
  ASSERT_TRUE(seatest::open_grid_storage(false));
  gSEASTS = SEASTS{};
  SEAS83(status);
  ASSERT_EQ(status, 0);
  SimulationHeader main;
  read_simulation_header(kKinematicsFile, main);
  read_stored_grid(kKinematicsFile, status);
  ASSERT_EQ(status, 0);
  const StoredGridDescription& d = gStoredGridDescription;
  EXPECT_EQ(one(1), main(1));    // levels
  EXPECT_EQ(one(3), main(3));    // MPOINT
  EXPECT_EQ(one(24), main(24));  // points
  EXPECT_EQ(one(26), main(26));  // cells
  EXPECT_EQ(oneSea.cells, d.cells);
  EXPECT_EQ(oneSea.POINTX, d.POINTX);
  // The words of the one-sea file at the same offsets from its area.
  for (int w : {10, 11, 12, 22, 23, 25}) EXPECT_EQ(one(w) - one(4), main(w) - main(4)) << "header word " << w;

  const auto l = listing();
  // The trace shows 21 WAVGEN words: three rows, the last with word 21.
  const int row = find_line(l, "    WAVGEN:");
  ASSERT_GE(row, 0);
  EXPECT_EQ(l[row + 2].substr(0, 11), "    WAVGEN:");
  EXPECT_EQ(rtrim(l[row + 2]), "    WAVGEN:  3.000");
  EXPECT_NE(l[row + 3].substr(0, 11), "    WAVGEN:");
  EXPECT_GE(find_line(l, "    NUMBER OF WAVE COMPONENT (CALCULATED AND USED IN THE FOLLOWING SIMULATION) IS: "), 0);
}

}  // namespace
