// Frequency-domain member loads: linear wave amplitudes, the statistical and
// harmonic drag linearisation, the diffraction load of a large cylinder,
// the member loop over headings and frequencies with its records, print and
// totals. Numbers are checked against closed forms where they exist.
#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <limits>
#include <random>
#include <vector>

#include "irregular_sea/frequency_domain.h"
#include "memberloads/freq_internal.h"
#include "memberloads/freq_loads.h"
#include "memberloads/harmonic_totals.h"
#include "memberloads/wacyl.h"
#include "numerics/quadrature.h"
#include "part_fixture.h"
#include "support/vector_paths.h"

namespace mltest {
namespace {

constexpr double kRho = 1025.0, kG = 9.81;

class FreqTest : public PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    reset_block(gFreqDomainBlock);
    reset_block(gHarmonicTotals);
    reset_block(gVelocitySpectrumMoments);
    reset_block(gWAVNUM);
    gCurrentMemberState.THETA = static_cast<float>(kPi / 2);
    gMemberLoopControl.IMPRT.fill(-1);
    gMemberLoopControl.ISTAT = 1;
    gRunControlBlock.LINMET = 2;
    gRunControlBlock.LONO = 1;
    gCurrentMemberState.CBETA = 1.0f;  // heading 0
    gCurrentMemberState.SBETA = 0.0f;
    DepthIndex = 1;
    gCardCountBlock.nDPTH = 1;
  }
  // Frequency j of period T and amplitude A at the depth of the test, made
  // the current frequency.
  static double frequency(int j, double T, double A) {
    const double k = waveNumber(T, DEPTH);
    WaveFrequencyLists& w = gWaveFrequencyLists;
    w.WAVFRQ(1) = static_cast<float>(std::max(j, nint_sat(w.WAVFRQ(1))));
    w.WAVFRQ(3 + j) = static_cast<float>(2 * kPi / T);
    w.WAVAMP(j) = static_cast<float>(A);
    gWAVNUM(j) = static_cast<float>(k);
    FreqDomainBlock& f = gFreqDomainBlock;
    f.IOMG_FREQ = j;
    f.AMPL = static_cast<float>(A);
    f.WKNO = static_cast<float>(k);
    return k;
  }
  // Velocity variances sigma2 (horizontal and vertical) at every level.
  static void spectrum(float sigma2) {
    VelocitySpectrumMoments& m = gVelocitySpectrumMoments;
    m.RNZ = 2.0f;
    m.Z(1) = 0.0f;
    m.Z(2) = DEPTH;
    m.HPVMO(1) = m.HPVMO(2) = sigma2;
    m.VPVMO(1) = m.VPVMO(2) = sigma2;
  }
  // Coefficients of the point: CD and CM normal to the member.
  static void coefficients(float cd, float cm) {
    CurrentMemberState& s = gCurrentMemberState;
    s.CD(1) = s.CD(3) = cd;
    s.CM(1) = s.CM(3) = cm;
    const float cdir[6] = {cd, 0, cd, cm, 0, cm};
    for (int k = 1; k <= 6; ++k) gMemberRangeTables.XCDIR(1, 5 + k) = cdir[k - 1];
  }
  struct Intensity {
    float HRFD[3], HIFD[3], HCFD[3], HRFI[3], HIFI[3];
    int ierr = 0;
  };
  // Amplitudes and intensities at point p for diameter D.
  static Intensity at(std::array<float, 3> p, float D) {
    Intensity r{};
    WVAF84(p.data(), r.ierr);
    MORF84(p.data(), D, D, r.HRFD, r.HIFD, r.HCFD, r.HRFI, r.HIFI, r.ierr);
    return r;
  }
  // One sea state of heading deg and current table ictab per row, nf
  // frequencies each.
  static void seaStates(std::vector<float> headings, int nf, int ictab = 0) {
    gSeaStateTable.NSEAST = static_cast<int>(headings.size());
    for (size_t i = 0; i < headings.size(); ++i) {
      gFrequencySeaStates.SEASTF(static_cast<int>(i) + 1, 3) = static_cast<float>(ictab);
      gFrequencySeaStates.SEASTF(static_cast<int>(i) + 1, 7) = static_cast<float>(nf);
      gFrequencySeaStates.SEASTF(static_cast<int>(i) + 1, 8) = headings[i];
    }
    NSTAT = static_cast<int>(headings.size()) * nf;
  }
  // Current table 1 from z0 to z1 with the in-line speed u.
  static void current(float z0, float z1, float u) {
    CurrentTables& c = gCurrentTables;
    c.nTables = 1;
    c.tableNumber(1) = 1;
    c.flag(1) = 1.0f;
    c.nLevels(1) = 2;
    c.Z(1, 1) = z0;
    c.Z(2, 1) = z1;
    c.VX(1, 1) = c.VX(2, 1) = u;
    gMemberLoopControl.ICTAB = 1;
  }
  // Records of a formatted load file: the values of each BELOAD1 record.
  std::vector<std::vector<double>> records() {
    std::vector<std::vector<double>> out;
    for (const std::string& line : loadLines()) {
      if (line.rfind("BELOAD1", 0) == 0) out.emplace_back();
      if (out.empty() || line.size() < 8) continue;
      for (size_t c = 8; c + 16 <= line.size(); c += 16) out.back().push_back(std::stod(line.substr(c, 16)));
    }
    return out;
  }
  static int mlof() {
    int ierr = 0;
    MLOF84(ierr);
    return ierr;
  }
  // Member from p1 to p2 (nodes 1 and 2): second axis along it, first a
  // horizontal normal, third their cross product.
  static void placeMember(std::array<float, 3> p1, std::array<float, 3> p2) {
    vertical(p1[2], p2[2]);
    member(1, p1, p2, 1.0f);
    double e[3], len = 0.0;
    for (int i = 0; i < 3; ++i) {
      e[i] = p2[i] - p1[i];
      len += e[i] * e[i];
    }
    len = std::sqrt(len);
    for (double& v : e) v /= len;
    const double h = std::hypot(e[0], e[1]);
    const double a[3] = {h > 0 ? e[2] * e[0] / h : 1.0, h > 0 ? e[2] * e[1] / h : 0.0, h > 0 ? -h : 0.0};
    const double c[3] = {a[1] * e[2] - a[2] * e[1], a[2] * e[0] - a[0] * e[2], a[0] * e[1] - a[1] * e[0]};
    CurrentMemberState& s = gCurrentMemberState;
    MemberGeometryBlock& g = gMemberGeometryBlock;
    for (int j = 1; j <= 3; ++j) {
      s.ROTM(1, j) = static_cast<float>(a[j - 1]);
      s.ROTM(2, j) = static_cast<float>(e[j - 1]);
      s.ROTM(3, j) = static_cast<float>(c[j - 1]);
    }
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) s.ROTINV(i, j) = s.ROTM(j, i);
    gMemberNodeTables.XYZNOD = {p1[0], p2[0], p1[1], p2[1], p1[2], p2[2]};
    g.P1P2 = static_cast<float>(len);
    g.XP1 = s.P1;
    g.XP2 = s.P2;
    s.XLENG = g.P1P2;
    s.DIST1 = s.DIST2 = 0.0f;
  }
  static int frql() {
    int ierr = 0;
    FRQL84(ierr);
    return ierr;
  }
};

// ---------------------------------------------------------------- kernel

// Borgman (1967): for a zero-mean normal velocity v of standard deviation
// sigma, the least-squares factor of |v| v on v is E|v|^3 / sigma^2 =
// sqrt(8/pi) sigma; with two equal independent normal components (v the
// Rayleigh-distributed speed) it is E|v|^3 / (2 sigma^2) = (3/2)
// sqrt(pi/2) sigma. With a mean of sigma along one component the factor is
// 2.33326 sigma and the mean of |v| v is 1.84932 sigma^2. The 20-point
// Gauss-Hermite rule gives the quoted rule values to 1e-5.
TEST_F(FreqTest, StatisticalLinearisationMatchesBorgman) {
  const double sigma = 1.7;
  const double C1[9] = {sigma * sigma, 0, 0, 0, 0, 0, 0, 0, 0};  // one normal component along x
  const double C2[9] = {sigma * sigma, 0, 0, 0, sigma * sigma, 0, 0, 0, 0};
  const double ez[3] = {0, 0, 1}, zero[3] = {0, 0, 0}, ux[3] = {sigma, 0, 0};
  struct Case {
    const double* C;
    const double* U;
    double rule, exact, meanRule, meanExact;
  } cases[] = {{C1, zero, 1.59423, std::sqrt(8 / kPi), 0, 0},
               {C2, zero, 1.87968, 1.5 * std::sqrt(kPi / 2), 0, 0},
               {C1, ux, 2.33165, 2.33326, 1.85162, 1.84932}};
  for (const Case& c : cases) {
    double alfa = 0, V[3];
    EQSTAT(c.U, c.C, ez, alfa, V);
    EXPECT_NEAR(alfa / sigma, c.rule, 1e-5);
    EXPECT_NEAR(alfa / sigma, c.exact, 2e-3 * c.exact);
    // Mean of |v| v: ALFA U + V, along x.
    const double mean = alfa * c.U[0] + V[0];
    EXPECT_NEAR(mean / (sigma * sigma), c.meanRule, 1e-5);
    EXPECT_NEAR(mean / (sigma * sigma), c.meanExact, 2e-3 * std::max(c.meanExact, 1.0));
    EXPECT_NEAR(V[1], 0.0, 1e-9);
  }
}

// The basis of the normal plane: orthonormal rows, the first the member
// axis; a member along x takes its normal from (0, 1, 0) x EVEC; equal
// normal variances need no rotation.
TEST_F(FreqTest, NormalPlaneBasis) {
  const double s = std::sqrt(0.5);
  const double axes[][3] = {{1, 0, 0}, {0, 0, 1}, {s, 0, s}, {0.6, 0.8, 0}};
  for (const auto& e : axes) {
    double T[9];
    EQBASE(e, T);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double d = 0;
        for (int c = 0; c < 3; ++c) d += T[i + 3 * c] * T[j + 3 * c];
        EXPECT_NEAR(d, i == j ? 1.0 : 0.0, 1e-12);
      }
    for (int c = 0; c < 3; ++c) EXPECT_EQ(T[3 * c], e[c]);
  }
  double T[9];
  const double ex[3] = {1, 0, 0};
  EQBASE(ex, T);
  EXPECT_EQ(T[1], 0.0);
  EXPECT_EQ(T[4], 0.0);
  EXPECT_EQ(T[7], -1.0);  // (0, 1, 0) x (1, 0, 0) = (0, 0, -1)
  const double C[9] = {1, 0, 0, 0, 2, 0, 0, 0, 2};
  double CP[9], TP[9];
  EQCOVT(C, T, CP);
  EQROT2(CP, T, TP);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(TP[k], T[k]);
}

// EQCOEF interpolates the variances by level (the top values above the
// table) and refuses a table of one level and a point below the lowest.
TEST_F(FreqTest, VarianceTableLevelsAndErrors) {
  DEPTH = 20.0f;
  VelocitySpectrumMoments& m = gVelocitySpectrumMoments;
  m.RNZ = 3.0f;
  const float z[3] = {0, 10, 20}, h[3] = {1, 4, 9};
  for (int i = 1; i <= 3; ++i) {
    m.Z(i) = z[i - 1];
    m.HPVMO(i) = h[i - 1];
  }
  const float evec[3] = {0, 0, 1}, U[3] = {0, 0, 0};
  const double r = 1.59423;  // the 20-point rule's factor on sigma (Borgman 1967: sqrt(8/pi))
  struct Case {
    float z;
    double variance;
  } cases[] = {{0, 1}, {5, 2.5}, {15, 6.5}, {20, 9}, {35, 9}};
  for (const Case& c : cases) {
    float alfa = 0, cf[3];
    int ierr = 0;
    EQCOEF(c.z, 0.0f, evec, U, alfa, cf, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(alfa, r * std::sqrt(c.variance), 2e-5 * r * std::sqrt(c.variance)) << c.z;
  }
  float alfa = 0, cf[3];
  int ierr = 0;
  EQCOEF(-0.01f, 0.0f, evec, U, alfa, cf, ierr);
  EXPECT_EQ(ierr, -1);
  m.RNZ = 1.0f;
  EQCOEF(5.0f, 0.0f, evec, U, alfa, cf, ierr);
  EXPECT_EQ(ierr, -1);
  const std::string out = listingText();
  for (const char* line : {" ** ERROR IN SUBROUTINE EQCOEF:\n    ZH GIVEN AS INPUT TO SUBROUTINE EQCOEF\n"
                           "    IS LESS THAN LOWEST Z-LEVEL WHERE HORIZONTAL-\n"
                           "    AND VERTICAL- PARTICLE VELOCITY SPECTRUM HAS BEEN\n"
                           "    CALCULATED IN SUBROUTINE EQINIT\n\n *** ERROR RETURN FROM EQCOEF\n     ERROR FLAG =    -1\n",
                           " ** ERROR IN SUBROUTINE EQCOEF:\n    SUBROUTINE EQCOEF MUST GET MORE\n"
                           "    THAN ONE MOMENT OF THE PARTICLE\n    VELOCITY SPECTRUM\n",
                           "    INTERNAL PARAMETERS EQCOEF:"})
    EXPECT_NE(out.find(line), std::string::npos) << line;
}

// The Gauss-Hermite sums (four rows at a time, on the plain path and on
// AVX2) against the plain double loop over the rows and nodes, bit for bit:
// normal-plane deviations and means of every size, zero, tiny (the
// velocities whose squared modulus is below FLT_MIN count as 0, some nodes'
// and not others'), with a mean along one axis or both, and random ones.
class GaussHermitePaths : public FreqTest, public ::testing::WithParamInterface<plat::VectorPath> {};

TEST_P(GaussHermitePaths, SumsMatchThePlainLoop) {
  HALDU_SKIP_UNLESS_PROCESSOR_RUNS(GetParam());
  const plat::ScopedVectorPath path(GetParam());
  double x[20], w[20], offd[20];
  const double fix[2] = {0.0, 0.0};
  GAUSQN(4, 20, 0.0, 0.0, 0, fix, offd, x, w);
  std::vector<std::array<double, 4>> cases = {{1.7, 0.3, 0.0, 0.0},     {0.0, 0.0, 0.0, 0.0},   {1e-20, 3e-20, 0.0, 0.0},
                                              {1e-19, 0.0, 2e-20, 0.0}, {0.0, 2.0, 0.0, 0.0},   {0.5, 0.5, 1.2, -0.4},
                                              {3.0, 1e-3, 0.0, 2.5},    {1e-3, 4.0, -7.0, 0.0}, {40.0, 25.0, 3.0, 1.0}};
  std::mt19937 rng(20);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 40; ++i)
    cases.push_back({3.0 * unit(rng), 3.0 * unit(rng), 2.0 * unit(rng) - 1.0, 2.0 * unit(rng) - 1.0});
  for (const auto& c : cases) {
    const double S[2] = {c[0], c[1]}, UM[2] = {c[2], c[3]};
    double A = 0.0, B[2];
    EQGHER(S, UM, A, B);
    const double r2 = std::sqrt(2.0), inv_pi = 1.0 / 3.14159265358979323846;
    double a = 0.0, bn = 0.0, bm = 0.0;
    for (int i = 0; i < 20; ++i) {
      const double vn = S[0] * r2 * x[i] + UM[0];
      double ai = 0.0, bni = 0.0, bmi = 0.0;
      for (int j = 0; j < 20; ++j) {
        const double vm = S[1] * r2 * x[j] + UM[1];
        const double s2 = vn * vn + vm * vm;
        const double v = s2 < static_cast<double>(FLT_MIN) ? 0.0 : std::sqrt(s2);
        ai += w[j] * v * s2;
        bni += w[j] * vn * v;
        bmi += w[j] * vm * v;
      }
      const double wi = w[i] * inv_pi;
      a += wi * ai;
      bn += wi * bni;
      bm += wi * bmi;
    }
    EXPECT_EQ(std::bit_cast<std::uint64_t>(A), std::bit_cast<std::uint64_t>(a)) << c[0] << " " << c[1];
    EXPECT_EQ(std::bit_cast<std::uint64_t>(B[0]), std::bit_cast<std::uint64_t>(bn)) << c[0] << " " << c[1];
    EXPECT_EQ(std::bit_cast<std::uint64_t>(B[1]), std::bit_cast<std::uint64_t>(bm)) << c[0] << " " << c[1];
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, GaussHermitePaths, ::testing::Values(plat::VectorPath::plain, plat::VectorPath::avx2),
                         haldutest::PathName());

// EQCOEF's level search (four levels at a time) and its kept kernel results
// against the plain form: the first level above the point found one level
// after the other, the variances interpolated and the kernel EQSTAT called
// afresh, bit for bit, for tables of 2 to 101 levels, in order and out of
// order, with points at, between, below and above the levels; every case
// is asked three times (the second answer comes from the kept results, the
// third afresh after the reset that forgets them).
TEST_F(FreqTest, LevelSearchAndKeptKernelMatchPlainForm) {
  std::mt19937 rng(84);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  VelocitySpectrumMoments& m = gVelocitySpectrumMoments;
  for (int table = 0; table < 60; ++table) {
    const int rows = 2 + table % 100;
    const bool ordered = table % 3 != 0;
    m.RNZ = static_cast<float>(rows);
    for (int i = 1; i <= rows; ++i) {
      m.Z(i) = ordered ? 30.0f * static_cast<float>(i - 1) / static_cast<float>(rows - 1) : 30.0f * unit(rng);
      m.HPVMO(i) = 0.1f + unit(rng);
      m.VPVMO(i) = 0.1f + unit(rng);
    }
    for (int c = 0; c < 12; ++c) {
      const float ZH = c < 3 ? m.Z(1 + static_cast<int>(rng() % static_cast<unsigned>(rows))) : -1.0f + 32.0f * unit(rng);
      const float BETA = 6.2831855f * unit(rng);
      const float U[3] = {unit(rng) - 0.5f, unit(rng) - 0.5f, 0.2f * unit(rng)};
      float EVEC[3] = {unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng)};
      const float n = std::sqrt(EVEC[0] * EVEC[0] + EVEC[1] * EVEC[1] + EVEC[2] * EVEC[2]);
      for (float& e : EVEC) e /= n;
      // The plain form.
      int j = rows;
      for (int i = 2; i <= rows; ++i)
        if (ZH < m.Z(i)) {
          j = i;
          break;
        }
      const bool below = ZH < m.Z(j - 1);
      float wantAlfa = 0.0f, wantCf[3] = {0.0f, 0.0f, 0.0f};
      if (!below) {
        const double z0 = m.Z(j - 1), z1 = m.Z(j);
        const double r = ZH <= z1 && z1 != z0 ? (ZH - z0) / (z1 - z0) : 1.0;
        const double Sh = m.HPVMO(j - 1) + r * (m.HPVMO(j) - m.HPVMO(j - 1));
        const double Sv = m.VPVMO(j - 1) + r * (m.VPVMO(j) - m.VPVMO(j - 1));
        const double cb = std::cos(static_cast<double>(BETA)), sb = std::sin(static_cast<double>(BETA));
        const double C[9] = {cb * cb * Sh, cb * sb * Sh, 0, cb * sb * Sh, sb * sb * Sh, 0, 0, 0, Sv};
        const double u[3] = {U[0], U[1], U[2]}, e[3] = {EVEC[0], EVEC[1], EVEC[2]};
        double alfa = 0.0, V[3];
        EQSTAT(u, C, e, alfa, V);
        const double ue = u[0] * e[0] + u[1] * e[1] + u[2] * e[2];
        wantAlfa = static_cast<float>(alfa);
        for (int i = 0; i < 3; ++i) wantCf[i] = static_cast<float>(alfa * (u[i] - ue * e[i]) + V[i]);
      }
      for (int ask = 0; ask < 3; ++ask) {
        if (ask == 2) freqml::reset_drag_kernel_memo();
        float alfa = 7.0f, cf[3] = {7.0f, 7.0f, 7.0f};
        int ierr = 0;
        EQCOEF(ZH, BETA, EVEC, U, alfa, cf, ierr);
        ASSERT_EQ(ierr, below ? -1 : 0) << "table " << table << " z " << ZH;
        EXPECT_EQ(std::bit_cast<uint32_t>(alfa), std::bit_cast<uint32_t>(wantAlfa)) << table << " " << ZH;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(std::bit_cast<uint32_t>(cf[i]), std::bit_cast<uint32_t>(wantCf[i]));
      }
    }
  }
}

// The statistical drag's heading angle is atan2(SBETA, CBETA) bit for bit,
// also when the heading comes back or changes only in one of the two
// values (the last angle is kept with its arguments).
TEST_F(FreqTest, HeadingAngleIsAtan2OfTheHeading) {
  gRunControlBlock.LINMET = 1;
  DEPTH = 30.0f;
  vertical(0.0f, 36.0f);
  coefficients(1.0f, 2.0f);
  frequency(1, 8.0, 1.0);
  spectrum(0.3f);
  const float pairs[][2] = {{0.0f, 1.0f},   {0.0f, 1.0f},       {1.0f, 0.0f},      {0.0f, 1.0f},
                            {-0.0f, 1.0f},  {-0.0f, -1.0f},     {0.0f, -1.0f},     {0.70710677f, 0.70710677f},
                            {0.70710677f, -0.70710677f},        {-0.5f, 0.8660254f}, {-0.5f, 0.8660254f}};
  for (const auto& sc : pairs) {
    gCurrentMemberState.SBETA = sc[0];
    gCurrentMemberState.CBETA = sc[1];
    const Intensity r = at({0.0f, 0.0f, 10.0f}, 1.0f);
    ASSERT_EQ(r.ierr, 0);
    EXPECT_EQ(std::bit_cast<uint32_t>(gMemberLoadWorkBlock.BETA), std::bit_cast<uint32_t>(std::atan2(sc[0], sc[1])))
        << sc[0] << " " << sc[1];
  }
}

// ------------------------------------------------------ wave amplitudes

// Airy inertia per unit amplitude on a vertical cylinder at x = 0, heading
// 0 (Dean and Dalrymple, Water Wave Mechanics, ch. 4): (0, CM rho pi D^2/4
// omega^2 cosh(kz)/sinh(kd)); a point above still water takes the values at
// it; kd = 10 uses the finite-depth factors, kd above 10 exp(k(z - d)).
TEST_F(FreqTest, AiryInertiaPerUnitAmplitude) {
  coefficients(0.0f, 2.0f);
  const double D = 1.5, M = 2 * kRho * kPi * D * D / 4;
  DEPTH = 20.0f;
  const double k = frequency(1, 8.0, 1.7), w = 2 * kPi / 8.0;
  for (float z : {0.0f, 5.0f, 20.0f, 26.0f}) {
    const Intensity r = at({0, 0, z}, static_cast<float>(D));
    ASSERT_EQ(r.ierr, 0);
    const double expected = M * w * w * std::cosh(k * std::min(z, 20.0f)) / std::sinh(k * 20);
    EXPECT_NEAR(r.HRFI[0], 0.0, 1e-4 * expected) << z;
    EXPECT_NEAR(r.HIFI[0], expected, 2e-6 * expected) << z;
    EXPECT_EQ(r.HRFI[2], 0.0f);
    EXPECT_EQ(r.HIFI[2], 0.0f);
  }
  // kd = 10 exactly, then just above.
  DEPTH = 10.0f;
  gWaveFrequencyLists.WAVFRQ(4) = 3.0f;
  for (float kk : {1.0f, std::nextafter(1.0f, 2.0f)}) {
    gFreqDomainBlock.WKNO = kk;
    const Intensity r = at({0, 0, 1.0f}, static_cast<float>(D));
    const double factor = kk * DEPTH <= 10.0f ? std::cosh(kk * 1.0) / std::sinh(kk * 10.0) : std::exp(kk * (1.0 - 10.0));
    EXPECT_NEAR(r.HIFI[0], M * 9 * factor, 2e-6 * M * 9 * factor) << kk;
  }
}

// The statistical method's unit amplitude takes the intensities without the
// division by it: bit for bit the per-unit form x / A of the full work, at
// points over the depth and above it, in random headings, periods and
// diameters, with and without a current; an amplitude other than 1 still
// divides.
TEST_F(FreqTest, UnitAmplitudeSkipsTheDivisionBitForBit) {
  gRunControlBlock.LINMET = 1;
  DEPTH = 30.0f;
  coefficients(0.9f, 1.7f);
  spectrum(0.3f);
  gMemberLoopControl.ICTAB = 1;
  std::mt19937 rng(74);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  for (int c = 0; c < 200; ++c) {
    const float A = c % 10 == 9 ? 0.5f + unit(rng) : 1.0f;
    frequency(1, 4.0 + 16.0 * unit(rng), A);
    const float beta = 6.2831855f * unit(rng);
    gCurrentMemberState.CBETA = std::cos(beta);
    gCurrentMemberState.SBETA = std::sin(beta);
    MemberGeometryBlock& g = gMemberGeometryBlock;
    g.CVEL = {};
    if (c % 2 == 1) g.CVEL = {unit(rng) - 0.5f, 0.0f, unit(rng) - 0.5f};
    const float D = 0.3f + 2.5f * unit(rng);
    const std::array<float, 3> p = {20 * unit(rng) - 10, 20 * unit(rng) - 10, 0.5f + 31.0f * unit(rng)};
    const Intensity r = at(p, D);
    ASSERT_EQ(r.ierr, 0);
    // The full work: the linearisation of the point, then per unit amplitude.
    const CurrentMemberState& s = gCurrentMemberState;
    const FreqDomainBlock& f = gFreqDomainBlock;
    const float EVEC[3] = {s.ROTM(2, 1), s.ROTM(2, 2), s.ROTM(2, 3)};
    float U[3];
    for (int i = 1; i <= 3; ++i) U[i - 1] = s.ROTINV(i, 1) * g.CVEL(1) + s.ROTINV(i, 2) * g.CVEL(2) + s.ROTINV(i, 3) * g.CVEL(3);
    float alfa = 0.0f, cf[3];
    int ierr = 0;
    EQCOEF(p[2], gMemberLoadWorkBlock.BETA, EVEC, U, alfa, cf, ierr);
    ASSERT_EQ(ierr, 0);
    const float C = 0.5f * static_cast<float>(kRho) * D, M = static_cast<float>(kRho) * 0.7853982f * D * D;
    const float amplitude = f.AMPL;
    for (const int k : {1, 3}) {
      const float hrfd = alfa * C * s.CD(k) * f.CWVEL(k).real(), hifd = alfa * C * s.CD(k) * f.CWVEL(k).imag();
      EXPECT_EQ(bits(r.HRFD[k - 1]), bits(hrfd / amplitude)) << c << " " << k;
      EXPECT_EQ(bits(r.HIFD[k - 1]), bits(hifd / amplitude)) << c << " " << k;
      EXPECT_EQ(bits(r.HRFI[k - 1]), bits(s.CM(k) * M * f.CWACC(k).real() / amplitude)) << c << " " << k;
      EXPECT_EQ(bits(r.HIFI[k - 1]), bits(s.CM(k) * M * f.CWACC(k).imag() / amplitude)) << c << " " << k;
    }
  }
}

// LINMET 2 without current: the drag intensity is the peak of |v| v,
// 0.5 rho CD D omega^2 A Fh^2, in phase with the velocity. A quarter wave
// length from the origin (cos phi = 0) the drag is still there.
TEST_F(FreqTest, HarmonicDragIsPeakOfQuadraticDrag) {
  coefficients(1.2f, 0.0f);
  DEPTH = 30.0f;
  const double A = 2.0, D = 1.0;
  const double k = frequency(1, 9.0, A), w = 2 * kPi / 9.0;
  const double quarter = kPi / (2 * k);
  for (float x : {0.0f, 7.0f, static_cast<float>(quarter)}) {
    for (float z : {10.0f, 30.0f}) {
      const Intensity r = at({x, 0, z}, static_cast<float>(D));
      ASSERT_EQ(r.ierr, 0);
      const double Fh = std::cosh(k * z) / std::sinh(k * 30);
      const double peak = 0.5 * kRho * 1.2 * D * w * w * A * Fh * Fh;
      const std::complex<double> drag(r.HRFD[0], r.HIFD[0]);
      const std::complex<double> vel(gFreqDomainBlock.CWVEL(1).real(), gFreqDomainBlock.CWVEL(1).imag());
      EXPECT_NEAR(std::abs(drag), peak, 1e-5 * peak) << x << " " << z;
      EXPECT_NEAR(std::arg(drag / vel), 0.0, 1e-5);
      EXPECT_EQ(r.HCFD[0], 0.0f);
    }
  }
}

// LINMET 2 with a uniform current U along the heading: the constant drag is
// the cycle mean of |U + V cos t| (U + V cos t), 0.5 rho CD D (U^2 + V^2/2)
// for U >= V (11 Gauss-Legendre points integrate it to float precision);
// U = V/2 gives the rule's 0.66457 V^2 (exact mean 0.66350 V^2).
TEST_F(FreqTest, HarmonicCurrentDragIsCycleMean) {
  coefficients(1.0f, 0.0f);
  DEPTH = 30.0f;
  const double k = frequency(1, 10.0, 1.0), w = 2 * kPi / 10.0;
  const float z = 15.0f;
  const double V = w * std::cosh(k * z) / std::sinh(k * 30);
  const double C = 0.5 * kRho * 1.0;
  gMemberLoopControl.ICTAB = 1;
  struct Case {
    double U, mean;
  } cases[] = {{V, 1.5 * V * V}, {3 * V, 9.5 * V * V}, {0.5 * V, 0.66457 * V * V}};
  for (const Case& c : cases) {
    gMemberGeometryBlock.CVEL = {};
    gMemberGeometryBlock.CVEL(1) = static_cast<float>(c.U);  // member axis 1 is global x
    const Intensity r = at({4.0f, 0, z}, 1.0f);
    ASSERT_EQ(r.ierr, 0);
    EXPECT_NEAR(r.HCFD[0] * c.U, C * c.mean, 2e-5 * C * c.mean) << c.U / V;
  }
  // At trace level 10 one line per quadrature point and component.
  gPrintControlBlock.traceLevel = 10;
  at({4.0f, 0, z}, 1.0f);
  gPrintControlBlock.traceLevel = 0;
  const std::vector<std::string> out = listing();
  EXPECT_EQ(std::count_if(out.begin(), out.end(), [](const std::string& l) { return l.rfind("    MORF84: K= 1 IWT=", 0) == 0; }), 11);
  EXPECT_EQ(std::count_if(out.begin(), out.end(), [](const std::string& l) { return l.rfind("    MORF84: K= 3 IWT=", 0) == 0; }), 11);
  EXPECT_EQ(std::count_if(out.begin(), out.end(), [](const std::string& l) { return l.rfind("    MORF84: K= 1 IWT= -5", 0) == 0; }), 1);
}

// Unknown linearisation method: -2 and its line.
TEST_F(FreqTest, UnknownMethodFails) {
  gRunControlBlock.LINMET = 3;
  DEPTH = 20.0f;
  frequency(1, 8.0, 1.0);
  const Intensity r = at({0, 0, 5}, 1.0f);
  EXPECT_EQ(r.ierr, -2);
  EXPECT_NE(listingText().find(" *** ERROR RETURN FROM MORF84\n     ERROR FLAG =    -2\n"
                               "     UNKNOWN LINEARIZATION METHOD, LINMET=    3"),
            std::string::npos);
}

// MORF84 writes every intensity it returns on every path: outputs that
// hold NaN before the call come back bit for bit as outputs that held
// zeros (both methods, unit and other amplitudes, amplitude 0, with and
// without a current, and the failing unknown method, which returns zeros).
TEST_F(FreqTest, IntensitiesDoNotDependOnTheOutputsBefore) {
  DEPTH = 30.0f;
  vertical(0.0f, 36.0f);
  coefficients(0.9f, 1.8f);
  spectrum(0.3f);
  struct Case {
    int linmet;
    double amplitude;
    float current;
  } cases[] = {{1, 1.0, 0.0f}, {1, 1.0, 0.7f}, {1, 2.5, 0.7f}, {1, 0.0, 0.7f}, {2, 1.5, 0.0f},
               {2, 1.5, 0.6f}, {2, 0.0, 0.6f}, {3, 1.0, 0.0f}};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c : cases) {
    gRunControlBlock.LINMET = c.linmet;
    frequency(1, 9.0, c.amplitude);
    gMemberLoopControl.ICTAB = c.current != 0.0f ? 1 : 0;
    gMemberGeometryBlock.CVEL = {};
    gMemberGeometryBlock.CVEL(1) = c.current;
    for (float z : {4.0f, 29.0f}) {
      const float p[3] = {1.5f, -2.0f, z};
      Intensity r[2];
      for (int n = 0; n < 2; ++n) {
        for (float* v : {r[n].HRFD, r[n].HIFD, r[n].HCFD, r[n].HRFI, r[n].HIFI}) std::fill(v, v + 3, n == 0 ? 0.0f : nan);
        WVAF84(p, r[n].ierr);
        MORF84(p, 1.2f, 1.3f, r[n].HRFD, r[n].HIFD, r[n].HCFD, r[n].HRFI, r[n].HIFI, r[n].ierr);
      }
      EXPECT_EQ(r[0].ierr, c.linmet == 3 ? -2 : 0);
      EXPECT_EQ(r[1].ierr, r[0].ierr);
      for (int k = 0; k < 3; ++k) {
        const float a[5] = {r[0].HRFD[k], r[0].HIFD[k], r[0].HCFD[k], r[0].HRFI[k], r[0].HIFI[k]};
        const float b[5] = {r[1].HRFD[k], r[1].HIFD[k], r[1].HCFD[k], r[1].HRFI[k], r[1].HIFI[k]};
        for (int i = 0; i < 5; ++i)
          EXPECT_EQ(std::bit_cast<uint32_t>(a[i]), std::bit_cast<uint32_t>(b[i]))
              << "LINMET " << c.linmet << " A " << c.amplitude << " U " << c.current << " z " << z << " output "
              << i << " component " << k;
        if (c.linmet == 3 || k == 1) {
          for (int i = 0; i < 5; ++i) EXPECT_EQ(std::bit_cast<uint32_t>(a[i]), 0u);
        }
      }
    }
  }
}


// ------------------------------------------------------------ one member

// Intensity of point p (1..NP) of the record buffer in member axes (no
// load file written): component c, real and imaginary.
std::complex<double> point(int p, int c) {
  const float* rec = gCurrentMemberState.RECVAL.data();
  const int np = gMemberLoopControl.NSEG + 1;
  return {rec[5 + np + 3 * (p - 1) + c - 1], rec[5 + 4 * np + 3 * (p - 1) + c - 1]};
}

// MacCamy-Fuchs in place of the inertia term (OPT(4) set, CM 0): a
// cylinder of radius a = 5 m in d = 20 m of water, T 10 s, at the origin.
// Closed form (MacCamy and Fuchs 1954, Wave forces on piles: a diffraction
// theory, Beach Erosion Board Tech. Memo 69):
// per metre of amplitude the force per unit length at height z above the bed
// is 4 rho g / k cosh(k z) / cosh(k d) / |H1'(k a)|, with
// |H1'|^2 = J1'(ka)^2 + Y1'(ka)^2, lagging the slender-body inertia by
// atan(J1'(ka) / Y1'(ka)): 84309.0 N/m at still water, 53123.8 N/m at the
// bed, 3.036 degrees. The program works in single precision with the
// diffraction program's series: within 2e-4 of the modulus (it gives
// 84301.6 and 53119.1) and 0.01 degree of the lag. OPT(4) 2 keeps the
// modulus alone.
TEST_F(FreqTest, MacCamyFuchsReplacesInertia) {
  DEPTH = 20.0f;
  vertical(0.0f, 20.0f);
  gCurrentMemberState.DIA = 10.0f;
  gMemberNodeTables.DIAM[0] = 10.0f;
  coefficients(0.0f, 0.0f);
  frequency(1, 10.0, 1.0);
  gSpecialOptions.OPT[3] = 1;
  ASSERT_EQ(mlof(), 0);
  const double k = waveNumber(10.0, 20.0), ka = k * 5.0;
  const double j1p = std::cyl_bessel_j(0.0, ka) - std::cyl_bessel_j(1.0, ka) / ka;
  const double y1p = std::cyl_neumann(0.0, ka) - std::cyl_neumann(1.0, ka) / ka;
  const double atStillWater = 4 * kRho * kG / (k * std::hypot(j1p, y1p));
  const double atBed = atStillWater / std::cosh(k * 20.0);
  const double lagDegrees = std::atan(j1p / y1p) * 180 / kPi;
  ASSERT_NEAR(atStillWater, 84309.0, 0.05);  // the closed form's value, as a check of the check
  const int np = gMemberLoopControl.NSEG + 1;
  const std::complex<double> top = point(np, 1), bed = point(1, 1);
  EXPECT_NEAR(std::abs(top), atStillWater, 2e-4 * atStillWater);
  EXPECT_NEAR(std::abs(bed), atBed, 2e-4 * atBed);
  EXPECT_NEAR(std::arg(top) * 180 / kPi - 90, -lagDegrees, 0.01);
  EXPECT_EQ(point(np, 3), std::complex<double>(0, 0));
  gSpecialOptions.OPT[3] = 2;
  ASSERT_EQ(mlof(), 0);
  EXPECT_EQ(point(np, 1).real(), 0.0);
  EXPECT_NEAR(point(np, 1).imag(), atStillWater, 2e-4 * atStillWater);
}

// Deep water: the diffraction program gets the effective depth 10 pi / k,
// and the points below it no diffraction load.
TEST_F(FreqTest, MacCamyFuchsDeepWaterDepth) {
  DEPTH = 200.0f;
  vertical(0.0f, 200.0f);
  gCurrentMemberState.DIA = 6.0f;
  gMemberNodeTables.DIAM[0] = 6.0f;
  coefficients(0.0f, 0.0f);
  const double k = frequency(1, 5.0, 1.0);
  ASSERT_GT(k * 200, 10 * kPi);
  gSpecialOptions.OPT[3] = 1;
  ASSERT_EQ(mlof(), 0);
  const int np = gMemberLoopControl.NSEG + 1;
  const float de = 31.415928f / static_cast<float>(k);
  float re = 0, im = 0;
  int ierr = 0;
  WACYLS(1, 1.0f, 5.0f, de, 6.0f, -de, 0.0f, 0.0f, 0.0f, 1025.0f, 9.81f, 0, re, im, ierr);
  EXPECT_NEAR(point(np, 1).real(), re, 1e-3 * std::abs(re));
  EXPECT_NEAR(point(np, 1).imag(), im, 1e-3 * std::abs(im));
  for (int p = 1; p <= np; ++p) {
    const float z = 200.0f * static_cast<float>(p - 1) / static_cast<float>(np - 1);
    if (z < 200.0f - de) EXPECT_EQ(point(p, 1), std::complex<double>(0, 0)) << z;
    else EXPECT_NE(point(p, 1), std::complex<double>(0, 0)) << z;
  }
}

// The inclination test of the first load case and point: above 30 degrees
// the run stops (-4), above 15 and 5 degrees warnings, below 5 nothing.
TEST_F(FreqTest, MacCamyFuchsInclination) {
  DEPTH = 20.0f;
  gCurrentMemberState.DIA = 10.0f;
  coefficients(0.0f, 0.0f);
  frequency(1, 10.0, 1.0);
  gSpecialOptions.OPT[3] = 1;
  struct Case {
    double degreesFromVertical;
    int status;
    const char* line;
  } cases[] = {
      {35, -4, " *** ERROR: MAC-CAMY FUCHS FORMULA NOT VALID FOR NON-VERTICAL MEMBERS -\n"
               "     INCLINATION IS GREATER THAN 30 DEGREES -   HALDU RUN IS STOPPED\n"},
      {20, 0, "     INCLINATION IS GREATER THAN  15 DEGREES -   RESULTS MAY BE SEVERELY WRONG\n"},
      {8, 0, "     INCLINATION IS GREATER THAN  5 DEGREES -   RESULTS MUST BE INTERPRETED WITH CARE\n"},
      {3, 0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degreesFromVertical);
    vertical(0.0f, 20.0f);
    gCurrentMemberState.THETA = static_cast<float>((90 - c.degreesFromVertical) * kPi / 180);
    listing_.reset();
    listing_ = std::make_unique<haldutest::UnitCapture>(kListing);
    EXPECT_EQ(mlof(), c.status);
    const std::string out = listingText();
    if (c.line) {
      EXPECT_NE(out.find(c.line), std::string::npos) << out;
      EXPECT_NE(out.find("  INCLINATION ANGLE ="), std::string::npos);
    } else {
      EXPECT_EQ(out.find("INCLINATION"), std::string::npos) << out;
    }
  }
  // Only the first load case tests.
  gMemberLoopControl.ISTAT = 2;
  gCurrentMemberState.THETA = static_cast<float>(50 * kPi / 180);
  EXPECT_EQ(mlof(), 0);
}

// A wave number that does not converge inside the diffraction program ends
// the member's loads with -1.
TEST_F(FreqTest, DiffractionFailureEndsMember) {
  DEPTH = 20.0f;
  vertical(0.0f, 20.0f);
  coefficients(0.0f, 0.0f);
  frequency(1, 10.0, 1.0);
  gWaveFrequencyLists.WAVFRQ(4) = 0.0f;  // an infinite period
  gSpecialOptions.OPT[3] = 1;
  EXPECT_EQ(mlof(), -1);
  EXPECT_NE(listingText().find(" *** ERROR RETURN FROM MLOF84\n     ERROR FLAG =    -1"), std::string::npos);
}

// The current profile is found at its end levels and within DEPTH x 1e-5
// beyond them; further outside the member fails with -2 and the texts.
TEST_F(FreqTest, CurrentLevelsAtTheProfileEnds) {
  DEPTH = 20.0f;
  coefficients(1.0f, 2.0f);
  frequency(1, 8.0, 1.0);
  current(0.0f, 20.0f, 0.8f);
  struct Case {
    float bottom, top;
    int status;
  } cases[] = {{0.0f, 20.0f, 0}, {0.0f, 20.0001f, 0}, {0.0f, 20.01f, -2}};
  for (const Case& c : cases) {
    vertical(c.bottom, c.top);
    EXPECT_EQ(mlof(), c.status) << c.top;
  }
  gCurrentTables.Z(1, 1) = 0.0001f;
  vertical(0.0f, 20.0f);
  EXPECT_EQ(mlof(), 0);
  gCurrentTables.Z(1, 1) = 0.01f;
  EXPECT_EQ(mlof(), -2);
  EXPECT_NE(listingText().find("     NO CURRENT AVAILABLE AT THIS ELEVATION, XYZS(3)=  0.0000E+00\n"
                               "     THE CURRENT PROFILE MUST BE DEFINED IN THE RANGE:\n"
                               "     *  FROM (OR BELOW) THE MUDPLANE LEVEL \n"
                               "     *  TO (OR ABOVE) THE HIGHEST WAVE CREST ELEVATION\n"),
            std::string::npos)
      << listingText();
}

// --------------------------------------------------- headings and frequencies

// LINMET 2 loads a member crossing the surface up to the crest level of each
// frequency, LINMET 1 up to still water; one complex record per segment
// with the load case of the heading and frequency; every frequency counts.
TEST_F(FreqTest, LoadedPartRecordsAndLoadCases) {
  DEPTH = 20.0f;
  vertical(0.0f, 25.0f);
  coefficients(1.0f, 2.0f);
  seaStates({0.0f, 90.0f}, 2);
  frequency(1, 8.0, 1.5);
  frequency(2, 12.0, 2.5);
  spectrum(0.25f);
  for (int method : {2, 1}) {
    SCOPED_TRACE(method);
    gRunControlBlock.LINMET = method;
    reset_block(gHarmonicTotals);
    writeLoads(0);
    seaStates({0.0f, 90.0f}, 2);
    gRunControlBlock.ILFSAV = 1;
    gRunControlBlock.LONO = 101;
    ASSERT_EQ(frql(), 0);
    EXPECT_EQ(gMemberLoopControl.ISTAT, NSTAT);
    const auto recs = records();
    ASSERT_EQ(recs.size(), 4u * 20u);
    for (int lc = 0; lc < 4; ++lc) {
      const float crest = method == 1 ? 20.0f : 20.0f + (lc % 2 == 0 ? 1.5f : 2.5f);
      for (int s = 0; s < 20; ++s) {
        const std::vector<double>& r = recs[static_cast<size_t>(lc * 20 + s)];
        ASSERT_GE(r.size(), 21u);
        EXPECT_EQ(r[0], 101 + lc);  // load case
        EXPECT_EQ(r[1], 1);         // linear over the interval
        EXPECT_EQ(r[2], 1);         // with imaginary parts
        EXPECT_EQ(r[4], 1);         // element
        EXPECT_NEAR(r[5], crest * s / 20, 1e-4);
        EXPECT_NEAR(r[6], 25.0 - crest * (s + 1) / 20, 1e-4);
      }
    }
    // Heading 0 pushes along x, heading 90 along y; the inertia dominates.
    const HarmonicTotals& h = gHarmonicTotals;
    for (int j : {1, 2}) {
      EXPECT_GT(std::abs(h.FX(j)), 1000.0f);
      EXPECT_LT(std::abs(h.FY(j)), 1e-3f * std::abs(h.FX(j)));
      EXPECT_GT(std::abs(h.FY(j + 2)), 1000.0f);
      EXPECT_LT(std::abs(h.FX(j + 2)), 1e-3f * std::abs(h.FY(j + 2)));
      EXPECT_NEAR(std::abs(h.FX(j)), std::abs(h.FY(j + 2)), 1e-4f * std::abs(h.FX(j)));
    }
  }
}

// A member above the band is not loaded but counts its load cases and
// prints zero loads when an MPRT card selects it; two cards selecting the
// same frequency print it twice. With LINMET 2 a member wholly between the
// still-water level and the crest is loaded but has no buoyancy.
TEST_F(FreqTest, MemberAboveTheBandAndPrint) {
  DEPTH = 20.0f;
  vertical(20.5f, 21.5f);
  coefficients(1.0f, 2.0f);
  seaStates({0.0f}, 2);
  frequency(1, 8.0, 2.0);
  frequency(2, 12.0, 2.0);
  spectrum(0.25f);
  gCardCountBlock.nMPRT = 2;
  gMemberLoopControl.IMPRT(1) = 2;                                      // load case 2
  gMemberLoopControl.IMPRT(2) = NSTAT + gSeaStateTable.NSEAST + 1;      // everything
  gRunControlBlock.LINMET = 1;
  ASSERT_EQ(frql(), 0);
  EXPECT_EQ(gMemberLoopControl.ISTAT, 2);
  for (int j : {1, 2}) {
    EXPECT_EQ(gHarmonicTotals.FX(j), cfloat(0, 0));
    EXPECT_EQ(gLoadCaseTotals.FZ(j), 0.0f);
  }
  const std::vector<std::string> out = listing();
  auto count = [&](const std::string& head) {
    return std::count_if(out.begin(), out.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; });
  };
  EXPECT_EQ(count("    MEMBER        NO       7  HEADING NO   1"), 1);
  EXPECT_EQ(count("       PERIOD NO   1"), 1);
  EXPECT_EQ(count("       PERIOD NO   2"), 2);
  EXPECT_EQ(count("          HARMONIC FORCE:  X  0.0000E+00  0.0000E+00  Y  0.0000E+00  0.0000E+00  Z  0.0000E+00  0.0000E+00"), 3);
  EXPECT_EQ(count("          CONSTANT FORCE:  X  0.0000E+00              Y  0.0000E+00              Z  0.0000E+00"), 3);

  gRunControlBlock.LINMET = 2;
  gCardCountBlock.nMPRT = 0;
  reset_block(gLoadCaseTotals);
  ASSERT_EQ(frql(), 0);
  for (int j : {1, 2}) {
    EXPECT_GT(std::abs(gHarmonicTotals.FX(j)), 100.0f);
    EXPECT_EQ(gLoadCaseTotals.FZ(j), 0.0f);
  }
}

// No wave table sets a crest in a frequency-domain run: with LINMET 2 the
// member flags keep a member wholly between the still-water level and the
// largest amplitude, and its loads follow; with LINMET 1 (loads to still
// water only) it stays unloaded, as does a member above the largest
// amplitude.
TEST_F(FreqTest, MemberFlagsKeepTheHarmonicBand) {
  DEPTH = 20.0f;
  coefficients(1.0f, 2.0f);
  frequency(1, 8.0, 1.0);
  frequency(2, 12.0, 2.0);
  spectrum(0.25f);
  gWaveFrequencyLists.largestAmplitude = 2.0f;
  gWaveTable.CRSTMX = 0.0f;
  gRunControlBlock.LOADFS = 2;
  struct Case {
    int linmet;
    float z1, z2;
    int noload;
  } const cases[] = {
      {2, 20.5f, 21.5f, 0},  // inside the band of the largest amplitude
      {2, 21.5f, 22.5f, 0},  // reaches above it at one end
      {1, 20.5f, 21.5f, 1},  // loads end at still water
      {2, 22.1f, 23.0f, 1},  // wholly above the largest amplitude
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.linmet << " " << c.z1 << " " << c.z2);
    gRunControlBlock.LINMET = c.linmet;
    vertical(c.z1, c.z2);
    int status = 0;
    MFLG84(status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(gCurrentMemberState.NOLOAD, c.noload);
    if (c.noload != 0) continue;
    reset_block(gHarmonicTotals);
    seaStates({0.0f}, 2);
    ASSERT_EQ(frql(), 0);
    // Frequency 2 (amplitude 2) wets both kept members.
    EXPECT_GT(std::abs(gHarmonicTotals.FX(2)), 100.0f);
  }
}

// LINMET 1 with a current of sigma along the heading on a vertical member:
// the constant drag intensity is 0.5 rho CD D times the rule's mean of
// |v| v, 1.85162 sigma^2 (Borgman 1967: 1.84932 sigma^2), along the
// current; the harmonic drag is ALFA = 2.33165 sigma times the velocity.
TEST_F(FreqTest, StatisticalDragOnAMember) {
  gRunControlBlock.LINMET = 1;
  DEPTH = 30.0f;
  coefficients(1.0f, 0.0f);
  frequency(1, 8.0, 1.0);
  const float sigma = 0.8f;
  spectrum(sigma * sigma);
  gMemberLoopControl.ICTAB = 1;
  gMemberGeometryBlock.CVEL = {};
  gMemberGeometryBlock.CVEL(1) = sigma;  // along global x, the heading
  const Intensity r = at({0, 0, 12.0f}, 1.0f);
  ASSERT_EQ(r.ierr, 0);
  const double C = 0.5 * kRho;
  EXPECT_NEAR(r.HCFD[0] * sigma, C * 1.85162 * sigma * sigma, 2e-5 * C * sigma * sigma);
  EXPECT_EQ(r.HCFD[2], 0.0f);
  EXPECT_NEAR(r.HRFD[0], 2.33165 * sigma * C * gFreqDomainBlock.CWVEL(1).real(), 1e-4 * std::abs(r.HRFD[0]) + 1e-3);
  EXPECT_NEAR(r.HIFD[0], 2.33165 * sigma * C * gFreqDomainBlock.CWVEL(1).imag(), 1e-4 * std::abs(r.HIFD[0]) + 1e-3);
}

// A vertical cylinder from the sea bed through the surface, D 1 m, CM 2,
// CD 0, depth 30 m, T 8 s, heading 0, moment reference at its foot
// (LINMET 1): per metre of amplitude the base shear is rho g CM (pi D^2/4)
// tanh(kd) = 15183 N/m (k 0.065413, tanh kd 0.96127) and the overturning
// moment CM rho (pi D^2/4) omega^2 (kd sinh kd - cosh kd + 1)/(k^2 sinh kd)
// = 2.8058E+05 (Dean and Dalrymple ch. 4); the trapezoid of 20 segments
// gives 1.5195E+04 and 2.8066E+05. Both are imaginary (a quarter period
// after the crest). The constant vertical force is the buoyancy rho g
// (pi D^2/4) 30 m = 2.3692E+05 N.
TEST_F(FreqTest, BaseShearAndMomentOfACylinder) {
  gRunControlBlock.LINMET = 1;
  DEPTH = 30.0f;
  vertical(0.0f, 36.0f);
  coefficients(0.0f, 2.0f);
  seaStates({0.0f}, 1);
  const double k = frequency(1, 8.0, 1.0), w = 2 * kPi / 8.0, d = 30.0;
  spectrum(0.3f);
  EXPECT_NEAR(k, 0.065413, 5e-7);
  const double A = kPi / 4, kd = k * d;
  const double shear = kRho * kG * 2 * A * std::tanh(kd);
  const double moment = 2 * kRho * A * w * w * (kd * std::sinh(kd) - std::cosh(kd) + 1) / (k * k * std::sinh(kd));
  EXPECT_NEAR(shear, 15183, 0.5);
  EXPECT_NEAR(moment, 2.8058e5, 5);
  ASSERT_EQ(frql(), 0);
  const HarmonicTotals& h = gHarmonicTotals;
  EXPECT_NEAR(h.FX(1).imag(), 1.5195e4, 0.5);
  EXPECT_NEAR(h.FX(1).imag(), shear, 1e-3 * shear);
  EXPECT_NEAR(h.MY(1).imag(), 2.8066e5, 5);
  EXPECT_NEAR(h.MY(1).imag(), moment, 1e-3 * moment);
  EXPECT_NEAR(h.FX(1).real(), 0.0, 1e-3);
  EXPECT_NEAR(gLoadCaseTotals.FZ(1), 2.3692e5, 5);
}

// Two runs give the same load file byte for byte (the point values kept
// between routines must not leak from one run into the next).
TEST_F(FreqTest, TwoRunsWriteIdenticalLoadFiles) {
  DEPTH = 20.0f;
  vertical(0.0f, 25.0f);
  coefficients(0.9f, 1.8f);
  frequency(1, 7.0, 1.5);
  frequency(2, 11.0, 2.5);
  spectrum(0.4f);
  current(0.0f, 30.0f, 0.6f);
  for (int method : {1, 2}) {
    gRunControlBlock.LINMET = method;
    std::string first;
    for (int run = 0; run < 2; ++run) {
      writeLoads(0);
      seaStates({30.0f, 120.0f}, 2, 1);
      gRunControlBlock.ILFSAV = 1;
      ASSERT_EQ(frql(), 0);
      rio::close(kLoadUnit);
      const std::string bytes = haldutest::readFile(loadFile_);
      if (run == 0) first = bytes;
      else EXPECT_EQ(bytes, first) << method;
    }
    EXPECT_GT(first.size(), 1000u);
  }
}

// A load file that cannot be written ends the member with -3 and the
// write-error lines; the member loop stops at that frequency with -1.
TEST_F(FreqTest, LoadFileWriteFailureStopsTheMember) {
  DEPTH = 20.0f;
  vertical(0.0f, 25.0f);
  coefficients(1.0f, 2.0f);
  frequency(1, 8.0, 1.0);
  frequency(2, 9.0, 1.0);
  const std::string file = dir_.file("readonly.fem");
  { std::ofstream(file) << "x\n"; }
  ASSERT_EQ(rio::open(kLoadUnit, {.file = file, .status = "OLD", .action = "READ"}), 0);
  gRunControlBlock.interfaceUnit = kLoadUnit;
  gRunControlBlock.loadFileFormatted = true;
  gRunControlBlock.ILFSAV = 1;
  seaStates({0.0f}, 2);
  EXPECT_EQ(frql(), -1);
  EXPECT_EQ(gMemberLoopControl.ISTAT, 1);
  const std::string out = listingText();
  EXPECT_NE(out.find(" *** ERROR WRITING TO LOADS INTERFACE FILE : \n"), std::string::npos) << out;
  EXPECT_NE(out.find(" *** ERROR RETURN FROM MLOF84\n     ERROR FLAG =    -3\n"), std::string::npos);
  EXPECT_NE(out.find(" *** ERROR RETURN FROM FRQL84\n     ERROR FLAG =    -1\n"), std::string::npos);
}

// The results FRQL84 keeps between the load points and frequencies of a
// member against the full work, bit for bit: each point's statistical
// linearisation (kept below trace level 3 while the member's frequencies
// come round), the coefficients of a point alike the last one (below trace
// level 7) and sinh(k d) of a frequency. A vertical and an inclined member
// in two headings of three frequencies with a current, growth rows that
// change the zone and the thickness apart, and a variance table of eleven
// levels, at trace level 7 (every point through EQCOEF and CHYD84) and
// twice at level 0: load file, harmonic and constant totals and the
// coefficients left in the blocks are the same. Then the variances change
// and the last member is loaded again in the last heading: nothing kept
// from its last call is taken.
TEST_F(FreqTest, KeptPointResultsMatchTheFullWork) {
  DEPTH = 30.0f;
  coefficients(0.8f, 1.9f);
  frequency(1, 6.0, 1.0);
  frequency(2, 9.0, 1.5);
  frequency(3, 13.0, 2.0);
  VelocitySpectrumMoments& m = gVelocitySpectrumMoments;
  m.RNZ = 11.0f;
  for (int i = 1; i <= 11; ++i) {
    m.Z(i) = static_cast<float>(i - 1) * 3.0f;
    m.HPVMO(i) = 0.05f + 0.04f * static_cast<float>(i * i) / 11.0f;
    m.VPVMO(i) = 0.02f + 0.03f * static_cast<float>(i) / 11.0f;
  }
  current(0.0f, 40.0f, 0.6f);
  MarineGrowthTable& mg = gMarineGrowthTable;
  mg.count = 3;
  const float rows[3][7] = {{0.0f, 8.0f, 0.05f, 0.01f, 1.0f, 0.0f, 0.2f},
                            {8.0f, 16.0f, 0.05f, 0.01f, 0.0f, 0.0f, 0.2f},
                            {16.0f, 40.0f, 0.1f, 0.02f, 0.0f, 0.0f, 0.3f}};
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 7; ++c) mg.rows(r, c) = rows[r - 1][c - 1];
  gRunControlBlock.LINMET = 1;
  auto place = [](std::array<float, 3> p1, std::array<float, 3> p2) { placeMember(p1, p2); };
  struct Outcome {
    std::string file;
    std::vector<std::uint32_t> bits;
  };
  using Ends = std::array<std::array<float, 3>, 2>;
  const Ends standing{{{2, 3, 0}, {2, 3, 36}}}, leaning{{{-4, 1, 2}, {3, 6, 33}}};
  auto run = [&](int traceLevel, std::vector<Ends> members, std::vector<float> headings) {
    gPrintControlBlock.traceLevel = traceLevel;
    reset_block(gHarmonicTotals);
    reset_block(gLoadCaseTotals);
    writeLoads(0);
    seaStates(headings, 3, 1);
    gRunControlBlock.ILFSAV = 1;
    Outcome o;
    auto keep = [&](float v) { o.bits.push_back(std::bit_cast<std::uint32_t>(v)); };
    for (const Ends& ends : members) {
      place(ends[0], ends[1]);
      EXPECT_EQ(frql(), 0);
      const CurrentMemberState& s = gCurrentMemberState;
      for (int i = 1; i <= 3; ++i) {
        keep(s.CD(i));
        keep(s.CM(i));
      }
      keep(s.DIA);
      keep(gMemberGeometryBlock.DIAI);
      keep(gMemberGeometryBlock.DIAD);
      o.bits.push_back(static_cast<std::uint32_t>(gCoefficientSource.code));
    }
    const HarmonicTotals& h = gHarmonicTotals;
    const LoadCaseTotals& t = gLoadCaseTotals;
    for (int c = 1; c <= 6; ++c) {
      for (const cfloat v : {h.FX(c), h.FY(c), h.FZ(c), h.MX(c), h.MY(c), h.MZ(c)}) {
        keep(v.real());
        keep(v.imag());
      }
      for (const float v : {t.FX(c), t.FY(c), t.FZ(c), t.MX(c), t.MY(c), t.MZ(c)}) keep(v);
    }
    rio::close(kLoadUnit);
    o.file = haldutest::readFile(loadFile_);
    return o;
  };
  const Outcome full = run(7, {standing, leaning}, {30.0f, 120.0f});
  EXPECT_GT(std::count(full.file.begin(), full.file.end(), '\n'), 100);
  EXPECT_NE(gHarmonicTotals.FX(1), cfloat(0, 0));
  for (int pass = 0; pass < 2; ++pass) {
    const Outcome kept = run(0, {standing, leaning}, {30.0f, 120.0f});
    EXPECT_EQ(kept.file, full.file) << pass;
    EXPECT_EQ(kept.bits, full.bits) << pass;
  }
  const Outcome before = run(7, {leaning}, {120.0f});
  for (int i = 1; i <= 11; ++i) m.HPVMO(i) *= 1.5f;
  const Outcome fullAgain = run(7, {leaning}, {120.0f});
  const Outcome keptAgain = run(0, {leaning}, {120.0f});
  EXPECT_NE(fullAgain.file, before.file);
  EXPECT_EQ(keptAgain.file, fullAgain.file);
  EXPECT_EQ(keptAgain.bits, fullAgain.bits);
}

// Below trace level 7 MLOF84 finds the wave amplitudes of all load points
// of a member in one loop and the statistical intensities after its point
// loop; from level 7 every point goes through WVAF84 and MORF84. Both give
// the same bits: load file, harmonic and constant totals, status, error
// lines and what the blocks hold after the member (amplitudes, heading,
// averaged coefficients, the record buffer), for members through the
// surface and under it, upright, inclined and pointing down, flooded, in a
// current, with growth, with the diffraction load in place of the inertia,
// by the statistical method at unit and other amplitudes and by the
// harmonic one; the last member's linearisation fails part way along (the
// variance table starts above its lower points).
TEST_F(FreqTest, PointLoopsInOneGoMatchThePointRoutines) {
  DEPTH = 30.0f;
  frequency(1, 6.0, 1.0);
  frequency(2, 9.0, 1.0);
  frequency(3, 13.0, 1.0);
  current(0.0f, 40.0f, 0.6f);
  struct Case {
    const char* name;
    int method;
    float amplitude;
    bool current, growth, flooded;
    int diffraction;  // OPT(4)
    std::array<float, 3> p1, p2;
    float lowestVariance;
    int status;
  };
  const Case cases[] = {
      {"statistical, through the surface, current, growth", 1, 1.0f, true, true, false, 0, {2, 3, 0}, {2, 3, 36}, 0, 0},
      {"statistical, inclined, amplitude 1.5", 1, 1.5f, false, false, false, 0, {-4, 1, 2}, {3, 6, 33}, 0, 0},
      {"statistical, under the surface, flooded, current", 1, 1.0f, true, false, true, 0, {-5, 0, 8}, {4, 2, 20}, 0, 0},
      {"statistical, diffraction", 1, 1.0f, false, false, false, 1, {1, 1, 0}, {1, 1, 36}, 0, 0},
      {"harmonic, inclined, current, growth", 2, 2.0f, true, true, false, 0, {-4, 1, 2}, {3, 6, 33}, 0, 0},
      {"harmonic, through the surface", 2, 1.5f, false, false, false, 0, {2, 3, 0}, {2, 3, 36}, 0, 0},
      {"harmonic, diffraction of option 2", 2, 1.0f, true, false, false, 2, {1, 1, 0}, {1, 1, 36}, 0, 0},
      {"statistical, downwards, linearisation fails", 1, 1.0f, true, false, false, 0, {0, 0, 25}, {0, 0, 0}, 12, -1},
  };
  struct Outcome {
    int status = 0;
    int pointsInBuffer = 0;  // points whose intensities are in the record buffer
    std::string file;
    std::vector<std::string> errors;
    std::vector<std::uint32_t> bits;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gRunControlBlock.LINMET = c.method;
    for (int j = 1; j <= 3; ++j) gWaveFrequencyLists.WAVAMP(j) = c.amplitude;
    VelocitySpectrumMoments& m = gVelocitySpectrumMoments;
    m.RNZ = 11.0f;
    for (int i = 1; i <= 11; ++i) {
      m.Z(i) = c.lowestVariance + static_cast<float>(i - 1) * (40.0f - c.lowestVariance) / 10.0f;
      m.HPVMO(i) = 0.05f + 0.04f * static_cast<float>(i * i) / 11.0f;
      m.VPVMO(i) = 0.02f + 0.03f * static_cast<float>(i) / 11.0f;
    }
    MarineGrowthTable& mg = gMarineGrowthTable;
    mg.count = c.growth ? 3 : 0;
    const float rows[3][7] = {{0.0f, 8.0f, 0.05f, 0.01f, 1.0f, 0.0f, 0.2f},
                              {8.0f, 16.0f, 0.05f, 0.01f, 0.0f, 0.0f, 0.2f},
                              {16.0f, 40.0f, 0.1f, 0.02f, 0.0f, 0.0f, 0.3f}};
    for (int r = 1; r <= 3; ++r)
      for (int k = 1; k <= 7; ++k) mg.rows(r, k) = rows[r - 1][k - 1];
    coefficients(0.8f, c.diffraction != 0 ? 0.0f : 1.9f);
    gSpecialOptions.OPT[3] = c.diffraction;
    auto run = [&](int traceLevel) {
      placeMember(c.p1, c.p2);
      gCurrentMemberState.IFLOO = c.flooded ? 1 : 0;
      gPrintControlBlock.traceLevel = traceLevel;
      reset_block(gHarmonicTotals);
      reset_block(gLoadCaseTotals);
      gCurrentMemberState.RECVAL.fill(-1.0f);
      gFreqDomainBlock.CWVEL.fill(cfloat(-1.0f, -1.0f));
      gFreqDomainBlock.CWACC.fill(cfloat(-1.0f, -1.0f));
      gMemberLoadWorkBlock.BETA = -1.0f;
      writeLoads(0);
      seaStates({30.0f, 120.0f}, 3, c.current ? 1 : 0);
      gRunControlBlock.ILFSAV = 1;
      listing_.reset();
      listing_ = std::make_unique<haldutest::UnitCapture>(kListing);
      Outcome o;
      o.status = frql();
      const int np = gMemberLoopControl.NSEG + 1;
      for (int p = 1; p <= np; ++p) o.pointsInBuffer += gCurrentMemberState.RECVAL(5 + np + 3 * p - 2) != -1.0f;
      auto keep = [&](float v) { o.bits.push_back(std::bit_cast<std::uint32_t>(v)); };
      const FreqDomainBlock& f = gFreqDomainBlock;
      for (int i = 1; i <= 3; ++i)
        for (const cfloat v : {f.CWVEL(i), f.CWACC(i)}) {
          keep(v.real());
          keep(v.imag());
        }
      keep(gMemberLoadWorkBlock.BETA);
      const MemberGeometryBlock& g = gMemberGeometryBlock;
      for (const float v : {g.CD1, g.CD2, g.CD3, g.CM1, g.CM2, g.CM3, g.DIAI, g.DIAD}) keep(v);
      for (int i = 1; i <= kRecordValues; ++i) keep(gCurrentMemberState.RECVAL(i));
      const HarmonicTotals& h = gHarmonicTotals;
      const LoadCaseTotals& t = gLoadCaseTotals;
      for (int k = 1; k <= 6; ++k) {
        for (const cfloat v : {h.FX(k), h.FY(k), h.FZ(k), h.MX(k), h.MY(k), h.MZ(k)}) {
          keep(v.real());
          keep(v.imag());
        }
        for (const float v : {t.FX(k), t.FY(k), t.FZ(k), t.MX(k), t.MY(k), t.MZ(k)}) keep(v);
      }
      for (const std::string& line : haldutest::lines(listingText()))
        if (line.find("***") != std::string::npos || line.find("ERROR FLAG") != std::string::npos)
          o.errors.push_back(line);
      rio::close(kLoadUnit);
      o.file = haldutest::readFile(loadFile_);
      return o;
    };
    const Outcome each = run(7), together = run(0);
    EXPECT_EQ(each.status, c.status);
    EXPECT_EQ(together.status, each.status);
    EXPECT_EQ(together.file, each.file);
    EXPECT_EQ(together.errors, each.errors);
    EXPECT_EQ(together.bits, each.bits);
    if (c.status == 0) {
      EXPECT_GT(std::count(each.file.begin(), each.file.end(), '\n'), 50);
      EXPECT_TRUE(each.errors.empty());
    } else {
      // The points before the failing one have their intensities in the
      // buffer, the others not.
      EXPECT_FALSE(each.errors.empty());
      EXPECT_GT(each.pointsInBuffer, 1);
      EXPECT_LT(each.pointsInBuffer, gMemberLoopControl.NSEG + 1);
    }
  }
  gSpecialOptions.OPT[3] = 0;
  gCurrentMemberState.IFLOO = 0;
}

// The amplitudes without the second components, completed afterwards,
// against those of all components in one go, bit for bit, over points of an
// inclined member under and above the still-water level, at two headings
// and two amplitudes; the second components stay as they were until the
// point is completed.
TEST_F(FreqTest, AmplitudesCompletedAfterwardsMatchThoseFoundAtOnce) {
  DEPTH = 30.0f;
  placeMember({-4, 1, 2}, {3, 6, 33});
  const float P[5][3] = {{-4, 1, 2}, {-1.5f, 2.5f, 12}, {0, 3.5f, 20}, {2, 5, 29.5f}, {3, 6, 33}};
  for (const double A : {1.0, 1.5})
    for (const float heading : {0.3f, 2.2f}) {
      frequency(2, 9.0, A);
      gCurrentMemberState.CBETA = std::cos(heading);
      gCurrentMemberState.SBETA = std::sin(heading);
      freqml::PointWave all[5], part[5];
      const cfloat mark(-7.0f, 7.0f);
      for (freqml::PointWave& w : part) w.vel[1] = w.acc[1] = mark;
      freqml::point_waves(P, 5, all);
      freqml::point_waves_without_second(P, 5, part);
      auto same = [](cfloat a, cfloat b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
      };
      for (int p = 0; p < 5; ++p) {
        SCOPED_TRACE(testing::Message() << A << " " << heading << " " << p);
        for (const int c : {0, 2}) {
          EXPECT_TRUE(same(part[p].vel[c], all[p].vel[c]));
          EXPECT_TRUE(same(part[p].acc[c], all[p].acc[c]));
        }
        EXPECT_TRUE(same(part[p].vel[1], mark));
        EXPECT_TRUE(same(part[p].acc[1], mark));
        freqml::complete_point_wave(part[p]);
        for (int c = 0; c < 3; ++c) {
          EXPECT_TRUE(same(part[p].vel[c], all[p].vel[c]));
          EXPECT_TRUE(same(part[p].acc[c], all[p].acc[c]));
        }
      }
    }
}

// sinh(k d), kept with its argument, and the kept factors of a slot, against
// the plain depth factors for arguments that repeat, change in one of k, d
// and z only, and come back, in the same slot and in others, three rounds
// (the second and third find kept factors), with a reset before the last;
// a level of -0 right after +0 keeps its own sign.
TEST_F(FreqTest, KeptDepthFactorsMatchThePlainFactors) {
  const double cases[][3] = {{0.05, 30, 12},  {0.05, 30, 29},  {0.05, 30, 40},   {0.07, 30, 12}, {0.07, 25, 12},
                             {0.05, 30, 12},  {0.4, 24, 3},    {0.4, 24, 24},    {0.05, 30, 1},  {0.0, 30, 5},
                             {0.02, 30, 0.0}, {0.2, 60, 10.0}, {0.05, 30, 12.5}, {0.07, 25, 25},
                             {0.05, 30, 0.0}, {0.05, 30, -0.0}, {0.05, 30, 0.0}};
  for (int round = 0; round < 3; ++round) {
    if (round == 2) freqml::reset_depth_factor_memo();
    for (unsigned i = 0; i < std::size(cases); ++i) {
      const auto& c = cases[i];
      // Slots 0 .. 2 in turn, and 4096 + 1 (the table's size past slot 1).
      const unsigned slot = i % 4 == 3 ? 4097u : i % 4;
      const freqml::DepthFactors d = freqml::depth_factors(c[0], c[1], c[2], slot);
      const float kf = static_cast<float>(c[0]), df = static_cast<float>(c[1]);
      const float zp = static_cast<float>(std::min(c[2], c[1]));
      double Fh = 0.0, Fv = 0.0;
      if (c[0] * c[1] <= 10.0) {
        const float s = std::sinh(kf * df);
        Fh = std::cosh(kf * zp) / s;
        Fv = std::sinh(kf * zp) / s;
      } else {
        Fh = Fv = std::exp(kf * (zp - df));
      }
      EXPECT_EQ(std::bit_cast<std::uint64_t>(d.Fh), std::bit_cast<std::uint64_t>(Fh))
          << round << ": " << c[0] << " " << c[1] << " " << c[2];
      EXPECT_EQ(std::bit_cast<std::uint64_t>(d.Fv), std::bit_cast<std::uint64_t>(Fv))
          << round << ": " << c[0] << " " << c[1] << " " << c[2];
    }
  }
}

// The kept phase factor of a point against the plain one, with a point at
// (-0, -0) right after one at (+0, +0) (phase -0: sine of the other sign).
TEST_F(FreqTest, KeptPhaseFactorKeepsTheSignOfAZeroPhase) {
  const double cases[][5] = {{0.05, 3, 4, 1, 0},       {0.05, 0.0, 0.0, 1, 0},   {0.05, -0.0, -0.0, 1, 0},
                             {0.05, -0.0, -0.0, 1, 0}, {0.05, 0.0, 0.0, 1, 0},   {0.07, 3, 4, 0.6, 0.8}};
  for (const auto& c : cases) {
    const std::complex<double> e = freqml::phase_factor(c[0], c[1], c[2], c[3], c[4]);
    const float phi = static_cast<float>(c[0] * (c[1] * c[3] + c[2] * c[4]));
    const double re = std::cos(phi), im = -std::sin(phi);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(e.real()), std::bit_cast<std::uint64_t>(re)) << c[1];
    EXPECT_EQ(std::bit_cast<std::uint64_t>(e.imag()), std::bit_cast<std::uint64_t>(im)) << c[1];
  }
}

// The kept heading angle against atan2 for headings that repeat, change in
// one argument only, and differ only in the sign of a zero (atan2(+0, -1)
// is pi, atan2(-0, -1) is -pi).
TEST_F(FreqTest, KeptHeadingAngleIsAtan2OfItsOwnArguments) {
  const float cases[][2] = {{0.5f, 0.8660254f}, {0.5f, 0.8660254f}, {0.5f, -0.8660254f}, {-0.5f, -0.8660254f},
                            {0.0f, -1.0f},      {-0.0f, -1.0f},     {0.0f, -1.0f},       {-0.0f, -1.0f},
                            {0.0f, 1.0f},       {0.0f, -0.0f},      {0.0f, 0.0f},        {0.5f, 0.8660254f}};
  for (const auto& c : cases) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(freqml::heading_angle(c[0], c[1])),
              std::bit_cast<std::uint32_t>(std::atan2(c[0], c[1])))
        << c[0] << " " << c[1];
  }
}
}  // namespace
}  // namespace mltest
