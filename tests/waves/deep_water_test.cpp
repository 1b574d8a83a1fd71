// Short waves in deep water: once tanh(k d) is 1 in single precision the
// wave no longer depends on the depth. Stream-function (orders 10 and 20) and
// fifth-order Stokes waves are set up at depths of 100 to 3000 m as at a
// depth equal to their length, and as close to the exact steady wave
// (Rienecker and Fenton 1981, steady_wave_oracle.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "steady_wave_oracle.h"
#include "wave_theory_fixture.h"

namespace {

using namespace wavetest;

// What a wave's set-up and the point routines give: stored length and crest
// elevation (m), the horizontal velocity under the crest at the crest and a
// fifth of a length below the still-water level (m/s), the surface a quarter
// length from the crest (m).
struct Measured {
  int ierr = 0;
  double L = 0, crest = 0, u = 0, uBelow = 0, etaQuarter = 0;
};

class DeepWater : public WaveTheory {
 protected:
  // theory 6 (order N) or 5.
  Measured setup(int theory, int order, float H, float T, float d) {
    DEPTH = d;
    gWaveTable.NWAVE = 0;
    gSeaStateTable.NSEAST = 0;
    set_row(1, static_cast<float>(theory), H, T, static_cast<float>(order));
    Measured m;
    if (theory == 6)
      SSFN83(1, m.ierr);
    else
      STOK83(1, m.ierr);
    if (m.ierr != 0) return m;
    m.L = gWaveTable.WACO(1, 1);
    m.crest = gWaveTable.crestElevation(1);
    select(1);
    m.u = velocity(0.0, d + m.crest).first;
    m.uBelow = velocity(0.0, d - 0.2 * m.L).first;
    m.etaQuarter = surface(0.25 * m.L);
    return m;
  }
};

// Within the limits the wave must meet where its theory can: L 0.5 %,
// crest 2 %, crest velocity 5 % of the exact wave.
bool near_exact(const Measured& m, const oracle::SteadyWave& ex, double uex) {
  return std::fabs(m.L - ex.L) <= 5e-3 * ex.L && std::fabs(m.crest - ex.crest) <= 0.02 * ex.crest &&
         std::fabs(m.u - uex) <= 0.05 * uex;
}

double deep_water_length(double T) { return kG * T * T / (2 * kPi); }

// The sweep: depths of 100 to 3000 m, periods of 2 to 8 s and heights up to
// 0.9 of the deep-water breaking limit 0.142 L0, with the waves of the
// reports among them (refused before: stream function with "CONVERGENCE
// IMPOSSIBLE -- CHECK INPUT" or "THE WATER IS TOO DEEP FOR THIS WAVE'S
// HARMONICS", fifth-order Stokes with "NO SOLUTION FOUND"). Every wave is
// set up with status 0 and no error or warning line; its stored length and
// crest elevation agree within 1e-3 of L and of H with those of the same
// theory and order at d = L, and so do the surface and the kinematics of the
// point routines; where the wave at d = L is as near the exact wave as its
// theory can be, so is the deep one. One suite per depth.
//
// In deep water the exact wave of steepness H / L0 is the same in units of
// L0 at every period (lengths as L0 = g T^2 / (2 pi), velocities as
// sqrt(g L0)): it is solved once per steepness at 8 s and scaled.
class DeepWaterSweep : public DeepWater, public testing::WithParamInterface<float> {};

TEST_P(DeepWaterSweep, ShortWavesAreSetUpAsAtDepthEqualToTheirLength) {
  struct Wave {
    float d, T, H;
    int theories;  // 1 stream function, 2 Stokes, 3 both
  };
  const float depth = GetParam();
  std::vector<Wave> waves;
  for (const Wave& w : {Wave{300, 2, 0.7927f, 1}, Wave{1000, 2, 0.1762f, 1}, Wave{1000, 3, 1.7837f, 1},
                        Wave{3000, 3, 1.1893f, 1}, Wave{3000, 5, 3.3032f, 1}, Wave{3000, 5, 4.9548f, 1},
                        Wave{1000, 5, 3.3024f, 2}, Wave{3000, 8, 8.4545f, 2}})
    if (w.d == depth) waves.push_back(w);
  for (float T : {2.0f, 3.0f, 4.0f, 5.0f, 6.5f, 8.0f})
    for (double f : {0.05, 0.3, 0.6, 0.9})
      waves.push_back({depth, T, static_cast<float>(f * 0.142 * deep_water_length(T)), 3});

  // The exact waves, by steepness H / L0.
  struct Exact {
    double steepness;
    oracle::SteadyWave wave;
    double u;
  };
  std::vector<Exact> exact;
  auto exact_for = [&](double steepness) -> const Exact& {
    for (const Exact& e : exact)
      if (std::fabs(e.steepness - steepness) < 1e-6 * steepness) return e;
    const double L0 = deep_water_length(8.0);
    // At d = 1.1 L0, within 15 % of L: the exact wave differs from that at
    // d = L by about e^(-4 pi), 4e-6.
    Exact e{steepness, oracle::solve_steady_wave(steepness * L0, 8.0, 1.1 * L0, kG, 24, 10), 0};
    EXPECT_TRUE(e.wave.converged) << steepness;
    e.u = e.wave.velocity(0.0, e.wave.d + e.wave.crest).first;
    exact.push_back(e);
    return exact.back();
  };

  haldutest::UnitCapture solverLines(6);  // the equation solver writes on unit 6
  struct Worst {
    double L = 0, crest = 0, surface = 0, u = 0, uBelow = 0, exactL = 0, exactCrest = 0, exactU = 0;
  } worst[3];
  int nearExact[3] = {0, 0, 0}, count[3] = {0, 0, 0};
  for (const Wave& w : waves) {
    const double L0 = deep_water_length(w.T), scale = L0 / deep_water_length(8.0);
    const Exact& ex = exact_for(static_cast<double>(w.H) / L0);
    oracle::SteadyWave exWave = ex.wave;
    exWave.L *= scale;
    exWave.crest *= scale;
    const double uex = ex.u * std::sqrt(scale);
    struct Theory {
      int theory, order;
    } theories[] = {{6, 10}, {6, 20}, {5, 0}};
    for (int t = 0; t < 3; ++t) {
      if (!(w.theories & (t < 2 ? 1 : 2))) continue;
      const Theory& th = theories[t];
      SCOPED_TRACE(testing::Message() << "d " << w.d << " T " << w.T << " H " << w.H << " theory " << th.theory
                                      << " order " << th.order);
      const Measured deep = setup(th.theory, th.order, w.H, w.T, w.d);
      ASSERT_EQ(deep.ierr, 0);
      const Measured ref = setup(th.theory, th.order, w.H, w.T, static_cast<float>(deep.L));
      ASSERT_EQ(ref.ierr, 0);
      ++count[t];
      Worst& e = worst[t];
      auto keep = [](double& slot, double v) { slot = std::max(slot, std::fabs(v)); };
      keep(e.L, (deep.L - ref.L) / ref.L);
      keep(e.crest, (deep.crest - ref.crest) / w.H);
      keep(e.surface, (deep.etaQuarter - ref.etaQuarter) / w.H);
      keep(e.u, (deep.u - ref.u) / ref.u);
      keep(e.uBelow, (deep.uBelow - ref.uBelow) / ref.u);
      EXPECT_NEAR(deep.L, ref.L, 1e-3 * ref.L);
      EXPECT_NEAR(deep.crest, ref.crest, 1e-3 * w.H);
      // The surface routine gives the height above the sea bed in single
      // precision: at 3000 m its last place is 2.4e-4 m, 5e-3 of the lowest
      // waves here.
      EXPECT_NEAR(deep.etaQuarter, ref.etaQuarter, 1e-3 * w.H + std::nextafter(w.d, 1e6f) - w.d);
      // The kinematics: fits of the stream function at two depths that agree
      // in length and crest within 1e-3 differ in their crest velocities
      // by up to 1 % near breaking; the fifth-order Stokes kinematics take
      // the deep-water form of the expansion once k d passes 10, and the
      // finite-depth one at d = L, whose crest velocities differ by up to
      // 4 % for the steepest waves.
      const double uTol = th.theory == 6 ? 0.015 : 0.04;
      EXPECT_NEAR(deep.u, ref.u, uTol * ref.u);
      EXPECT_NEAR(deep.uBelow, ref.uBelow, uTol * ref.u);
      if (near_exact(ref, exWave, uex)) {
        ++nearExact[t];
        EXPECT_TRUE(near_exact(deep, exWave, uex))
            << "L " << deep.L << " crest " << deep.crest << " u " << deep.u << " against " << exWave.L << " "
            << exWave.crest << " " << uex;
        keep(e.exactL, (deep.L - exWave.L) / exWave.L);
        keep(e.exactCrest, (deep.crest - exWave.crest) / exWave.crest);
        keep(e.exactU, (deep.u - uex) / uex);
      }
    }
  }
  // Every wave of the sweep is as near the exact wave at d = L as its
  // theory can be.
  for (int t = 0; t < 3; ++t) EXPECT_EQ(nearExact[t], count[t]) << t;
  const std::string lis = listing();
  EXPECT_EQ(lis.find("ERROR"), std::string::npos) << lis.substr(0, 3000);
  EXPECT_EQ(lis.find("WARNING"), std::string::npos) << lis.substr(0, 3000);
  EXPECT_EQ(solverLines.text(), "");
  const char* names[] = {"stream function 10", "stream function 20", "Stokes 5"};
  for (int t = 0; t < 3; ++t) {
    std::ostringstream o;
    o << count[t] << " waves; deep against d = L: L " << worst[t].L << ", crest/H " << worst[t].crest
      << ", surface/H " << worst[t].surface << ", crest u " << worst[t].u << ", u at L/5 below " << worst[t].uBelow
      << "; against the exact wave: L " << worst[t].exactL << ", crest " << worst[t].exactCrest << ", crest u "
      << worst[t].exactU;
    RecordProperty(names[t], o.str());
  }
}

INSTANTIATE_TEST_SUITE_P(At100m, DeepWaterSweep, testing::Values(100.0f));
INSTANTIATE_TEST_SUITE_P(At300m, DeepWaterSweep, testing::Values(300.0f));
INSTANTIATE_TEST_SUITE_P(At1000m, DeepWaterSweep, testing::Values(1000.0f));
INSTANTIATE_TEST_SUITE_P(At3000m, DeepWaterSweep, testing::Values(3000.0f));

// The waves of the reports that no fit at their own depth gives (the
// harmonics' coefficients pass the range of the doubles or the fit
// diverges) are fitted at an effective depth: the point routines evaluate
// them at their distance below the still-water level, and give the
// kinematics of the same wave at d = L down to a length below the
// still-water level (1e-3 of the crest's), and next to nothing near the sea
// bed.
TEST_F(DeepWater, KinematicsOfWavesFittedAtAnEffectiveDepth) {
  const struct {
    float d, T, H;
  } waves[] = {{300, 2, 0.7927f}, {1000, 3, 1.7837f}, {3000, 5, 4.9548f}};
  for (const auto& w : waves) {
    SCOPED_TRACE(testing::Message() << "d " << w.d << " T " << w.T << " H " << w.H);
    const Measured deep = setup(6, 20, w.H, w.T, w.d);
    ASSERT_EQ(deep.ierr, 0);
    const float L = static_cast<float>(deep.L);
    struct Point {
      double x, below;  // along the wave from the crest, below the still-water level (m)
    } points[] = {{0, -deep.crest}, {0, 0.1 * L}, {0.3 * L, 0.05 * L}, {0.6 * L, 0.5 * L}, {0.1 * L, L}};
    double got[5][4], crestU = deep.u;
    for (int p = 0; p < 5; ++p) {
      const auto [u, wv] = velocity(points[p].x, w.d - points[p].below);
      got[p][0] = u;
      got[p][1] = wv;
      got[p][2] = gMemberGeometryBlock.WACC(1);
      got[p][3] = gMemberGeometryBlock.WACC(3);
    }
    const auto [uBed, wBed] = velocity(0.0, 1.0);
    EXPECT_LE(std::fabs(uBed), 1e-5 * crestU);
    EXPECT_LE(std::fabs(wBed), 1e-5 * crestU);
    const Measured ref = setup(6, 20, w.H, w.T, L);
    ASSERT_EQ(ref.ierr, 0);
    const double crestA = kG;  // accelerations relative to g
    for (int p = 0; p < 5; ++p) {
      SCOPED_TRACE(p);
      const auto [u, wv] = velocity(points[p].x, L - points[p].below);
      EXPECT_NEAR(got[p][0], u, 1e-3 * crestU);
      EXPECT_NEAR(got[p][1], wv, 1e-3 * crestU);
      EXPECT_NEAR(got[p][2], gMemberGeometryBlock.WACC(1), 1e-3 * crestA);
      EXPECT_NEAR(got[p][3], gMemberGeometryBlock.WACC(3), 1e-3 * crestA);
    }
  }
}

// Whole runs (tests/data/waves/deep_short_waves.inp: a pipe from 15 m below
// to 5 m above the still-water level): a stream-function wave of order 20
// at 1000 m (H 1.784 m, T 3 s) and a fifth-order Stokes wave at 3000 m
// (H 8.455 m, T 8 s), which ended in " P R O G R A M   A B O R T", end
// normally, and the loads of their four steps (forces, and moments about
// the still-water level) are those of the same runs at about twice the
// deep-water length (30 m, 200 m), where the set-up found the waves before,
// within 1e-3.
TEST(DeepWaterRun, ShortWavesInVeryDeepWaterEndNormally) {
  const std::string deck =
      haldutest::readFile(std::string(HALDU_TEST_DATA) + "/waves/deep_short_waves.inp");
  // A card of 10-column fields holding whole numbers.
  auto card = [](const char* name, std::initializer_list<int> values) {
    char field[16];
    std::string line = name;
    line.resize(10, ' ');
    for (int v : values) {
      std::snprintf(field, sizeof field, "%9d.", v);
      line += field;
    }
    return line;
  };
  auto at_depth = [&](int depth, const std::string& sea) {
    std::string text = deck;
    auto replace = [&](const std::string& from, const std::string& to) {
      const size_t at = text.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      text.replace(at, from.size(), to);
    };
    replace(card("NODE", {1, 0, 0, 985}), card("NODE", {1, 0, 0, depth - 15}));
    replace(card("NODE", {2, 0, 0, 1005}), card("NODE", {2, 0, 0, depth + 5}));
    replace(card("DPTH", {1000}), card("DPTH", {depth}));
    replace(card("MOMT", {0, 0, 1000}), card("MOMT", {0, 0, depth}));
    const std::string stream = "SEA   6.20   0.1.784        3.";
    replace(stream, sea.empty() ? stream : sea);
    return text;
  };
  const struct {
    int depth, reference;
    std::string sea, row;
  } cases[] = {
      {1000, 30, "", "    1 STREAM FUN    3.00              1.78      15.90"},
      {3000, 200, "SEA     5.   0.8.455        8.", "    1 STOKES 5TH    8.00              8.45     106.27"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    std::string loads[2];
    for (int k = 0; k < 2; ++k) {
      haldutest::TempDir dir;
      haldutest::writeFile(dir.path() / "HALDU.INP", at_depth(k == 0 ? c.depth : c.reference, c.sea));
      ASSERT_EQ(haldutest::runProgram(dir.path()).exitCode, 0);
      const std::string lis = haldutest::readFile(dir.path() / "HALDU.LIS");
      EXPECT_NE(lis.find(" P R O G R A M   N O R M A L   E N D "), std::string::npos) << lis;
      EXPECT_EQ(lis.find("ERROR"), std::string::npos) << lis;
      EXPECT_NE(lis.find(c.row), std::string::npos) << lis;
      const size_t at = lis.find("    SEASTATE NO    1\n");
      ASSERT_NE(at, std::string::npos);
      loads[k] = lis.substr(lis.find("          1      0.0", at));
    }
    // Step, phase and the six loads of the four steps.
    std::istringstream a(loads[0]), b(loads[1]);
    double va[4][8], vb[4][8], largest[8] = {};
    for (int step = 0; step < 4; ++step) {
      for (double& v : va[step]) a >> v;
      for (double& v : vb[step]) b >> v;
      ASSERT_TRUE(a && b) << loads[0].substr(0, 500);
      for (int j = 2; j < 8; ++j) largest[j] = std::max(largest[j], std::fabs(vb[step][j]));
    }
    // Each load within 1e-3 of its largest value over the steps.
    for (int step = 0; step < 4; ++step)
      for (int j = 2; j < 8; ++j) EXPECT_NEAR(va[step][j], vb[step][j], 1e-3 * largest[j]) << step << " " << j;
  }
}

}  // namespace
