// Wave spectra against the closed forms of the Pierson-Moskowitz spectrum,
// the JONSWAP moments by an independent quadrature, and the spectrum
// routines of the time simulation.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "irregular_sea/linear_superposition.h"
#include "irregular_sea/spectra.h"
#include "sea_fixture.h"

namespace {

using seatest::kPi;
using seatest::SeaTest;

constexpr float kG = 9.81f;

// Trapezoidal moment int omega^p S d omega over a uniform grid (double sums).
double moment(const std::vector<float>& w, const std::vector<float>& s, int p) {
  double m = 0.0;
  for (size_t i = 1; i < w.size(); ++i) {
    const double a = std::pow(w[i - 1], p) * s[i - 1], b = std::pow(w[i], p) * s[i];
    m += 0.5 * (a + b) * (w[i] - w[i - 1]);
  }
  return m;
}

std::vector<float> grid(float step, float top) {
  std::vector<float> w;
  for (int i = 0; step * i <= top; ++i) w.push_back(step * static_cast<float>(i));
  return w;
}

// n-point Gauss-Legendre rule on [-1, 1] by Newton steps on P_n (independent
// of the rule the program takes from the numerics library).
void legendre_rule(int n, std::vector<double>& x, std::vector<double>& w) {
  x.assign(n, 0.0);
  w.assign(n, 0.0);
  for (int i = 0; i < n; ++i) {
    double z = std::cos(kPi * (i + 0.75) / (n + 0.5)), dp = 0.0;
    for (int it = 0; it < 100; ++it) {
      double p0 = 1.0, p1 = z;
      for (int k = 2; k <= n; ++k) {
        const double p2 = ((2.0 * k - 1.0) * z * p1 - (k - 1.0) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      dp = n * (z * p1 - p0) / (z * z - 1.0);
      const double dz = p1 / dp;
      z -= dz;
      if (std::fabs(dz) < 1e-16) break;
    }
    x[i] = z;
    w[i] = 2.0 / ((1.0 - z * z) * dp * dp);
  }
}

// JONSWAP moments I0, I2 of x = omega/omega_p on [0.6, 4] plus the tails
// beyond 4, with an independent 60-point rule.
void reference_moments(double gamma, double sa, double sb, double& I0, double& I2) {
  std::vector<double> t, w;
  legendre_rule(60, t, w);
  double s0 = 0, s2 = 0;
  for (int j = 0; j < 60; ++j) {
    const double x = 1.7 * t[j] + 2.3, s = x < 1 ? sa : sb;
    const double F = std::exp(std::log(gamma) * std::exp(-(x - 1) * (x - 1) / (2 * s * s)) - 1.25 / std::pow(x, 4));
    s0 += w[j] * F / std::pow(x, 5);
    s2 += w[j] * F / std::pow(x, 3);
  }
  I0 = 1.7 * s0 + 0.0009741822045038173;
  I2 = 1.7 * s2 + 0.031199211876810296;
}

class Wavesp : public SeaTest {
 protected:
  // Spectrum of the type on the grid, with the outputs of WAVESP.
  struct Out {
    std::vector<float> S;
    float HS, TZ, ALPHA, WP;
    int IERR = 0;
  };
  Out run(int type, const std::vector<float>& w, float HS, float TZ, float ALPHA = 0, float WP = 0, float U = 0,
          float gamma = 3.3f, float sa = 0.07f, float sb = 0.09f) {
    Out o{std::vector<float>(w.size(), -7.0f), HS, TZ, ALPHA, WP};
    WAVESP(type, static_cast<int>(w.size()), w.data(), o.S.data(), o.HS, o.TZ, o.ALPHA, o.WP, U, gamma, sa, sb, kG,
           o.IERR);
    return o;
  }
};

TEST_F(Wavesp, PiersonMoskowitzByHsAndTz) {
  const auto w = grid(0.0005f, 30.0f);
  const Out o = run(1, w, 4.0f, 8.0f);
  EXPECT_FLOAT_EQ(o.WP, 0.5576327f);  // 2 pi 0.71 / 8
  EXPECT_FLOAT_EQ(o.ALPHA, 0.3125f * 16 * std::pow(0.5576327f, 4) / (kG * kG));
  for (size_t i = 0; i < w.size(); ++i) {
    if (w[i] < 0.05576327f) {
      EXPECT_EQ(o.S[i], 0.0f) << w[i];
    }
  }
  // m0 = HS^2/16 exactly for the Pierson-Moskowitz form.
  EXPECT_NEAR(moment(w, o.S, 0), 1.0, 2e-5);
  EXPECT_EQ(o.IERR, 0);
}

TEST_F(Wavesp, PiersonMoskowitzByWindSpeed) {
  const auto w = grid(0.0005f, 60.0f);
  const float U = 15.0f;
  const Out o = run(11, w, 0, 0, 0, 0, U);
  EXPECT_FLOAT_EQ(o.HS, 0.20924576f * U * U / kG);
  EXPECT_FLOAT_EQ(o.WP, 0.87716323f * kG / U);
  EXPECT_FLOAT_EQ(o.ALPHA, 0.0081f);
  // The returned Hs and Tz describe the returned spectrum (m0 = alpha g^2/(5 wp^4)).
  const double m0 = moment(w, o.S, 0), m2 = moment(w, o.S, 2);
  EXPECT_NEAR(4 * std::sqrt(m0), o.HS, 2e-5 * o.HS);
  EXPECT_NEAR(2 * kPi * std::sqrt(m0 / m2), o.TZ, 1e-4 * o.TZ);
}

TEST_F(Wavesp, JonswapMomentsAgreeWithIndependentRuleAndClosedForms) {
  const std::vector<float> w{0.5f};
  struct Case { float gamma, sa, sb; double I0, I2; };
  // gamma 1 is the Pierson-Moskowitz shape: from x = 0.6 on,
  // I0 = 0.2 (1 - exp(-1.25/0.6^4)) and I2 = sqrt(pi/1.25)/4 erf(sqrt(1.25)/0.36).
  const double I0pm = 0.2 * (1 - std::exp(-1.25 / std::pow(0.6, 4)));
  const double I2pm = std::sqrt(kPi / 1.25) / 4 * std::erf(std::sqrt(1.25) / 0.36);
  const Case cases[] = {{1.0f, 0.07f, 0.09f, 0.1999871, 0.3963283},
                        {3.3f, 0.07f, 0.09f, 0.3048125, 0.5044903},
                        {7.0f, 0.05f, 0.12f, 0, 0}};
  for (const Case& c : cases) {
    run(2, w, 5.0f, 9.0f, 0, 0, 0, c.gamma, c.sa, c.sb);
    const SpectrumMomentCache& m = gSpectrumMomentCache;
    double I0, I2;
    reference_moments(c.gamma, c.sa, c.sb, I0, I2);
    EXPECT_NEAR(m.I0, I0, 1e-12) << c.gamma;
    EXPECT_NEAR(m.I2, I2, 1e-12) << c.gamma;
    if (c.I0 > 0) {
      EXPECT_NEAR(m.I0, c.I0, 1e-7) << c.gamma;
      EXPECT_NEAR(m.I2, c.I2, 1e-7) << c.gamma;
    }
    if (c.gamma == 1.0f) {
      EXPECT_NEAR(m.I0, I0pm, 1e-8);
      EXPECT_NEAR(m.I2, I2pm, 1e-7);
    }
  }
}

TEST_F(Wavesp, JonswapIntegratesToHsAndInvertsByType12) {
  const auto w = grid(0.0005f, 30.0f);
  const Out a = run(2, w, 6.0f, 8.5f);
  // HS^2/16 within the error of the 60-point moments (the part below x = 0.6).
  EXPECT_NEAR(moment(w, a.S, 0), 36.0 / 16, 1e-3 * 36.0 / 16);
  EXPECT_NEAR(2 * kPi * std::sqrt(moment(w, a.S, 0) / moment(w, a.S, 2)), 8.5, 1e-3 * 8.5);

  // Type 12 from the returned ALPHA and WP gives back HS and TZ, with the
  // moments of the cache (a recomputation would rewrite the nodes).
  gSpectrumMomentCache.nodes[0] = 99.0;
  const Out b = run(12, w, 0, 0, a.ALPHA, a.WP);
  EXPECT_EQ(gSpectrumMomentCache.nodes[0], 99.0);
  EXPECT_NEAR(b.HS, 6.0f, 2e-6f * 6);
  EXPECT_NEAR(b.TZ, 8.5f, 2e-6f * 8.5);
  for (size_t i = 0; i < w.size(); ++i) ASSERT_NEAR(b.S[i], a.S[i], 1e-5f * a.S[i] + 1e-12f) << w[i];
}

TEST_F(Wavesp, CacheKeptForSmallShapeChangesOnly) {
  const std::vector<float> w{0.4f, 0.6f};
  struct Step { float sb; bool recomputed; };
  // 0.09 + 4e-6 differs by less than 1e-5 after rounding; 0.09 + 2e-5 by more.
  const Step steps[] = {{0.09f, true}, {0.090004f, false}, {0.09002f, true}, {0.09002f, false}, {0.09f, true}};
  for (const Step& s : steps) {
    gSpectrumMomentCache.nodes[0] = 99.0;
    run(2, w, 5.0f, 9.0f, 0, 0, 0, 3.3f, 0.07f, s.sb);
    EXPECT_EQ(gSpectrumMomentCache.nodes[0] != 99.0, s.recomputed) << s.sb;
  }
  // A change of gamma or sigma-a recomputes too.
  gSpectrumMomentCache.nodes[0] = 99.0;
  run(2, w, 5.0f, 9.0f, 0, 0, 0, 3.4f, 0.07f, 0.09f);
  EXPECT_NE(gSpectrumMomentCache.nodes[0], 99.0);
  gSpectrumMomentCache.nodes[0] = 99.0;
  run(2, w, 5.0f, 9.0f, 0, 0, 0, 3.4f, 0.08f, 0.09f);
  EXPECT_NE(gSpectrumMomentCache.nodes[0], 99.0);
}

TEST_F(Wavesp, UnknownTypeLeavesSpectrumUntouched) {
  const std::vector<float> w{0.3f, 0.7f};
  for (int type : {0, 3, 13, -1}) {
    const Out o = run(type, w, 5.0f, 9.0f);
    EXPECT_EQ(o.IERR, -1);
    EXPECT_EQ(o.S, std::vector<float>(2, -7.0f));
  }
}

// --- SPECTR -----------------------------------------------------------------

class Spectr : public SeaTest {
 protected:
  // OMEGA of the grid tables := the midpoints of the integration grid of TZ.
  int midpoints(float TZ) {
    const int K = static_cast<int>(11.0f / TZ * 100.0f);
    for (int k = 0; k < K; ++k) gSimulationComponentTables.OMEGA(k + 1) = 0.05f * k + 0.025f;
    return K;
  }
  double sum(const Array1<float, kMaxGridComponents>& a, int n, int p = 0) {
    double s = 0;
    for (int k = 1; k <= n; ++k) s += std::pow(gSimulationComponentTables.OMEGA(k), p) * a(k);
    return 0.05 * s;
  }
};

// The value of a field "NAME =" followed by an F8 number on the line.
double field(const std::string& line, const std::string& name) {
  const size_t p = line.find(name);
  EXPECT_NE(p, std::string::npos) << name << " in " << line;
  return p == std::string::npos ? 0.0 : std::stod(line.substr(p + name.size(), 8));
}

TEST_F(Spectr, DefaultsWrittenBackAndOneJonswapPassForOtherTypes) {
  float sa = 0, sb = 0, gamma = 0, alpha = 0;
  const int K = midpoints(8.0f);
  SPECTR(K, 0, 4.0f, 8.0f, sa, sb, gamma, alpha, 3, kG);
  EXPECT_EQ(sa, 0.07f);
  EXPECT_EQ(sb, 0.09f);
  EXPECT_EQ(gamma, 3.3f);
  EXPECT_EQ(alpha, 0.0081f);
  // Type 3: the JONSWAP of Tp = 1.4077158 TZ, unadjusted, scaled to HS; no print.
  EXPECT_NEAR(sum(gSimulationComponentTables.JW, K), 1.0, 1e-5);
  EXPECT_TRUE(listing().empty());
}

TEST_F(Spectr, PiersonMoskowitzOnePassAndItsPrint) {
  float sa = 0.1f, sb = 0.2f, gamma = 2.0f, alpha = 0.01f;
  const float HS = 4.0f, TZ = 8.0f;
  const int K = midpoints(TZ);
  gSimulationComponentTables.OMEGA(1) = 0.0f;  // a zero frequency gets no density
  SPECTR(K, 1, HS, TZ, sa, sb, gamma, alpha, 1, kG);
  EXPECT_EQ(gSimulationComponentTables.PM(1), 0.0f);
  EXPECT_EQ(gSimulationComponentTables.JW(1), 0.0f);
  EXPECT_EQ(sa, 0.1f);  // given values stay
  EXPECT_EQ(gamma, 2.0f);
  // PM(omega) = HS^2/(4 pi) (2 pi/TZ)^4 omega^-5 exp(-(2 pi/TZ)^4 omega^-4 / pi).
  double m0 = 0, m2 = 0;
  for (int k = 2; k <= K; ++k) {
    const double u = gSimulationComponentTables.OMEGA(k), a = std::pow(2 * kPi / TZ, 4);
    const double pm = HS * HS / (4 * kPi) * a / std::pow(u, 5) * std::exp(-a / (kPi * std::pow(u, 4)));
    EXPECT_NEAR(gSimulationComponentTables.PM(k), pm, 1e-5 * pm + 1e-30) << u;
  }
  // The print shows the sums over the whole integration grid.
  for (int k = 0; k < K; ++k) {
    const double u = 0.05 * k + 0.025, a = std::pow(2 * kPi / TZ, 4);
    const double pm = HS * HS / (4 * kPi) * a / std::pow(u, 5) * std::exp(-a / (kPi * std::pow(u, 4)));
    m0 += 0.05 * pm;
    m2 += 0.05 * u * u * pm;
  }
  const auto lines = listing();
  EXPECT_EQ(seatest::count_lines(lines, "SPECTR TSTRJW"), 0);
  const int i = seatest::find_line(lines, "    PIERSON-MOSKOWITZ (PM) SPECTRUM (COMPUTED) :");
  ASSERT_GE(i, 1);
  EXPECT_EQ(lines[i - 1], "");
  EXPECT_EQ(lines[i + 1], "");
  const double omegaP = 2 * kPi / (1.4077158 * TZ);
  char expected[100];
  std::snprintf(expected, sizeof expected, "       HS    =%8.2f  TZ    =%8.2f  ALFA  =%8.4f  TP    =%8.2f",
                4 * std::sqrt(m0), 2 * kPi * std::sqrt(m0 / m2), 0.3125 * std::pow(omegaP, 4) * 16 / (kG * kG),
                1.4077158 * TZ);
  EXPECT_EQ(lines[i + 2], expected);
  EXPECT_EQ(lines[i + 2], "       HS    =    4.00  TZ    =    8.03  ALFA  =  0.0050  TP    =   11.26");
  const int t = seatest::find_line(lines, "             OMEGA       PM         JW");
  ASSERT_GT(t, i);
  EXPECT_EQ(static_cast<int>(lines.size()), t + 2 + K);
  // Row k: OMEGA, PM, JW in E12.4 behind ten blanks.
  const std::string& row = lines[t + 2 + 4];
  EXPECT_EQ(row.substr(0, 22), "            0.2250E+00");
  ASSERT_EQ(row.size(), 46u);
  EXPECT_NEAR(std::stod(row.substr(22, 12)), gSimulationComponentTables.PM(5), 3e-4 * gSimulationComponentTables.PM(5));
  EXPECT_NEAR(std::stod(row.substr(34, 12)), gSimulationComponentTables.JW(5), 3e-4 * gSimulationComponentTables.JW(5));
}

TEST_F(Spectr, JonswapMatchesTzAndIntegratesToHs) {
  struct Case { float HS, TZ, gamma; };
  const Case cases[] = {{7.0f, 8.524f, 3.3f}, {3.0f, 6.0f, 1.0f}, {12.0f, 11.0f, 6.0f}};
  for (const Case& c : cases) {
    float sa = 0, sb = 0, gamma = c.gamma, alpha = 0;
    const int K = midpoints(c.TZ);
    SPECTR(K, 0, c.HS, c.TZ, sa, sb, gamma, alpha, 2, kG);
    const auto& JW = gSimulationComponentTables.JW;
    // On the integration grid itself the scaled JONSWAP gives HS^2/16, and
    // its zero up-crossing period is within 0.01 s of TZ.
    EXPECT_NEAR(sum(JW, K), c.HS * c.HS / 16.0, 3e-6 * c.HS * c.HS / 16.0);
    EXPECT_NEAR(2 * kPi * std::sqrt(sum(JW, K) / sum(JW, K, 2)), c.TZ, 0.0101);
    EXPECT_EQ(alpha, 0.0081f);  // the unscaled default stays in the argument
  }
}

TEST_F(Spectr, JonswapPrintAndAdjustmentLines) {
  // gamma below 1 widens the peak, so the first passes raise the period and
  // print one diagnostic line each.
  float sa = 0, sb = 0, gamma = 0.5f, alpha = 0;
  const int K = midpoints(9.0f);
  SPECTR(K, 0, 5.0f, 9.0f, sa, sb, gamma, alpha, 2, kG);
  const auto lines = listing();
  const int adjustments = seatest::count_lines(lines, " SPECTR TSTRJW=");
  EXPECT_GE(adjustments, 1);
  for (const auto& l : lines) {
    if (l.find("SPECTR TSTRJW=") == std::string::npos) continue;
    ASSERT_EQ(l.size(), 15u + 12 + 8 + 12 + 8 + 12) << l;
    EXPECT_EQ(l.substr(27, 8), " TSTRE =");
    EXPECT_EQ(l.substr(47, 8), " TESTD =");
    EXPECT_GT(std::stod(l.substr(55)), 0.01);  // printed only when the period was too short
  }
  const int i = seatest::find_line(lines, "    JONSWAP (JW) SPECTRUM (COMPUTED) :");
  ASSERT_GE(i, adjustments + 1);
  const std::string& a = lines[i + 2];
  const std::string& b = lines[i + 3];
  EXPECT_EQ(a.substr(0, 14), "       HS    =");
  EXPECT_EQ(field(a, "HS    ="), 5.0);
  EXPECT_NEAR(field(a, "TZ    ="), 9.0, 0.0101 + 0.005);
  // ALPHA' = ALPHA (HS/Hs_J)^2 and TP of the last pass, against the scaled table.
  const auto& t = gSimulationComponentTables;
  double m0 = 0;
  for (int k = 1; k <= K; ++k) m0 += 0.05 * t.JW(k);
  EXPECT_NEAR(m0, 25.0 / 16, 1e-5 * 25 / 16);
  EXPECT_GT(field(a, "TP    ="), 1.4077158 * 9.0);  // raised from its start
  EXPECT_EQ(b, "       GAMMA =    0.50  SIGMAA=  0.0700  SIGMAB=  0.0900");
  EXPECT_EQ(lines[i + 4], "");
}

// The integration grid of SPECTR has int(1100/TZ) points: a period that is
// not positive, or one from which the grid would be empty (above 1100 s) or
// larger than its bound (below 0.01 s), is not usable, and SPECTR still ends
// at once for it (a zero TZ used to mean 2**31 points in each of 200 passes).
TEST_F(Spectr, PeriodsOutsideTheIntegrationGridAreRefusedAndEndAtOnce) {
  struct Case {
    float TZ;
    bool usable;
  };
  const Case cases[] = {
      {0.0f, false},     {-9.0f, false},    {std::nanf(""), false}, {INFINITY, false}, {1.0e-30f, false},
      {0.009f, false},   {0.01f, true},     {9.0f, true},           {1100.0f, true},   {1101.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.TZ);
    EXPECT_EQ(SpectrumPeriodUsable(c.TZ), c.usable);
    for (int k = 1; k <= 100; ++k) gSimulationComponentTables.OMEGA(k) = 10.0f * static_cast<float>(k);
    for (const int type : {2, 3}) {
      float sa = 0, sb = 0, gamma = 0, alpha = 0;
      const double start = haldutest::threadCpuSeconds();
      SPECTR(100, 0, 8.0f, c.TZ, sa, sb, gamma, alpha, type, kG);
      const double seconds = haldutest::threadCpuSeconds() - start;
      EXPECT_LT(seconds, 30.0) << "type " << type;
      if (!c.usable) continue;
      // A usable period gives finite densities that integrate to about HS^2/16
      // where the components cover the spectrum (the short period, whose peak
      // lies at 446 rad/s).
      double m0 = 0.0;
      for (int k = 1; k <= 100; ++k) {
        ASSERT_TRUE(std::isfinite(gSimulationComponentTables.JW(k))) << k;
        m0 += 10.0 * gSimulationComponentTables.JW(k);
      }
      if (c.TZ < 1.0f) {
        EXPECT_NEAR(m0, 4.0, 0.2) << "type " << type;
      }
    }
  }
}

// Far below the peak the densities are 0, also where the power of omega
// alone overflows (there the product used to be infinity times 0, NaN).
TEST_F(Spectr, DensitiesFarBelowThePeakAreZero) {
  gSimulationComponentTables.OMEGA(1) = 2.0e-6f;
  gSimulationComponentTables.OMEGA(2) = 400.0f;  // near the peak of Tz 0.01 s
  for (const int type : {1, 2}) {
    float sa = 0, sb = 0, gamma = 0, alpha = 0;
    SPECTR(2, 0, 8.0f, 0.01f, sa, sb, gamma, alpha, type, kG);
    EXPECT_EQ(gSimulationComponentTables.PM(1), 0.0f) << type;
    EXPECT_EQ(gSimulationComponentTables.JW(1), 0.0f) << type;
    EXPECT_GT(gSimulationComponentTables.PM(2), 0.0f) << type;
    EXPECT_GT(gSimulationComponentTables.JW(2), 0.0f) << type;
  }
}

// The data check asks whether the spectrum the simulation fits has finite
// densities: the PM density for type 1, the scaled JONSWAP for the others.
TEST_F(Spectr, SimulationSpectrumFiniteForTheDensityInUse) {
  struct Case {
    int type;
    float HS, TZ, alpha;
    bool finite;
  };
  const Case cases[] = {
      {2, 8.0f, 9.0f, 0.0f, true},   {3, 8.0f, 9.0f, 0.0f, true},    {1, 8.0f, 9.0f, 0.0f, true},
      {2, 0.0f, 9.0f, 0.0f, true},   // a calm sea
      {2, 8.0f, 0.0f, 0.0f, false},  {1, 1.0e20f, 9.0f, 0.0f, false}, {2, 1.0e20f, 9.0f, 0.0f, false},
      {2, 8.0f, 9.0f, 1.0e37f, false},  // the Phillips constant overflows the JONSWAP density
      {1, 8.0f, 9.0f, 1.0e37f, true},   // which type 1 does not use
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " " << c.HS << " " << c.TZ << " " << c.alpha);
    EXPECT_EQ(SimulationSpectrumFinite(c.type, c.HS, c.TZ, 0.0f, 0.0f, 0.0f, c.alpha, kG), c.finite);
  }
  EXPECT_TRUE(listing().empty());  // nothing printed
}

TEST_F(Spectr, LinearSuperpositionTablesEqualGridTables) {
  const int K = midpoints(7.0f);
  LinearSuperpositionComponents& c = gLinearSuperpositionComponents;
  c.COMPOM.assign(gSimulationComponentTables.OMEGA.data(), gSimulationComponentTables.OMEGA.data() + K);
  c.PM.clear();
  c.JW.clear();
  float sa = 0, sb = 0, gamma = 0, alpha = 0;
  SPECTR(K, 0, 3.0f, 7.0f, sa, sb, gamma, alpha, 2, kG);
  float sa2 = 0, sb2 = 0, gamma2 = 0, alpha2 = 0;
  SPECTR_LINSUP(K, 0, 3.0f, 7.0f, sa2, sb2, gamma2, alpha2, 2, kG);
  ASSERT_EQ(c.PM.size(), static_cast<size_t>(K));
  for (int k = 1; k <= K; ++k) {
    EXPECT_EQ(c.PM[k - 1], gSimulationComponentTables.PM(k));
    EXPECT_EQ(c.JW[k - 1], gSimulationComponentTables.JW(k));
  }
  EXPECT_EQ(gamma2, 3.3f);
  reset_block(gLinearSuperpositionComponents);
}

}  // namespace
