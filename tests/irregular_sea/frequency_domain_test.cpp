// Frequency-domain set-up: the Gauss quadrature of the spectrum, the
// velocity transfer functions of linear waves, and the velocity variances
// against closed forms and an independent integration.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "input/hydro_tables.h"
#include "irregular_sea/frequency_domain.h"
#include "sea_fixture.h"
#include "waves/linear_dispersion.h"
#include "waves/wave_setup.h"

namespace {

using seatest::count_lines;
using seatest::find_line;
using seatest::kPi;

// Held as float so that the reference values are worked out with the same rounded gravity that the
// routines receive.
constexpr float kG = 9.81f;

double exact_k(double omega, double g, double d) { return seatest::exact_wave_number(omega, g, d); }

// EQINIT and SEAF83 leave their results in global blocks, so each test has to start from reset
// ones. Several checks depend on that: the zero level count for LINMET 2, for instance, is simply
// the reset value that nobody overwrote.
class FrequencyDomain : public seatest::SeaTest {
 protected:
  // The base set-up runs first, then the blocks these tests touch are cleared. The failure test
  // also calls this by hand, paired with TearDown, to get a fresh state for each of its cases.
  void SetUp() override {
    SeaTest::SetUp();
    reset_load_tables();
    reset_hydro_tables();
    reset_block(gAiryEquivalentTable);
    reset_block(gVelocitySpectrumMoments);
    reset_block(gWAVNUM);
    reset_block(gEqinitWork);
  }
};

TEST_F(FrequencyDomain, GaussRuleSpansTenthsOfThePeakFrequency) {
  std::vector<float> omg(120), w(120);
  int ierr = 0;
  GAUS(120, 10.0f, omg.data(), w.data(), ierr);
  EXPECT_EQ(ierr, 0);
  // omega_p = 2 pi/14: the rule covers [0.6, 6] omega_p = [0.2692793, 2.692793].
  const double a = 0.2692793, b = 2.692793;
  // Two integrals are taken with the rule: the sum of the weights integrates the constant 1, and
  // s2 integrates omega squared.
  double sw = 0, s2 = 0;
  for (int i = 0; i < 120; ++i) {
    EXPECT_GT(omg[i], a);
    EXPECT_LT(omg[i], b);
    if (i > 0) {
      EXPECT_GT(omg[i], omg[i - 1]);
    }
    sw += w[i];
    s2 += w[i] * omg[i] * omg[i];
  }
  // The weights must add up to the interval length, 2.692793 - 0.2692793 = 2.4235137, which the
  // expected value meets within the tolerance.
  EXPECT_NEAR(sw, 2.4235143, 2e-6);
  EXPECT_NEAR(s2, (b * b * b - a * a * a) / 3, 2e-6 * s2);  // exact for polynomials
  EXPECT_TRUE(listing().empty());
}

// Covers a zero period with an allowed number of points, and 121 points, one more than the limit
// of 120, with a valid period. Both must return -1.
TEST_F(FrequencyDomain, GaussRuleRefusesZeroPeriodAndTooManyPoints) {
  struct Case { int n; float tz; const char* text; };
  const Case cases[] = {{120, 0.0f, "   TZ IS GIVEN EQUAL ZERO WHICH IS NOT ALLOWED"},
                        {121, 10.0f, "   NOMG ARE TOO BIG,IT CAN NOT BEE GRATER THAN=120"}};
  for (const Case& c : cases) {
    // The fill values -3 and -4 cannot come from a valid rule, so finding them afterwards shows
    // that a refused call left both arrays alone.
    std::vector<float> omg(c.n, -3.0f), w(c.n, -4.0f);
    int ierr = 0;
    GAUS(c.n, c.tz, omg.data(), w.data(), ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(omg, std::vector<float>(c.n, -3.0f));
    EXPECT_EQ(w, std::vector<float>(c.n, -4.0f));
  }
  // The listing is read once after both calls, so lines common to the two failures count 2 and the
  // text specific to one of them counts 1.
  const auto l = listing();
  EXPECT_EQ(count_lines(l, " **ERROR IN SUBROUTINE GAUS**:"), 2);
  EXPECT_EQ(count_lines(l, cases[0].text), 1);
  EXPECT_EQ(count_lines(l, cases[1].text), 1);
  EXPECT_EQ(count_lines(l, "   ELSE NPARAM IN SUBROUTINE ALBE MUST BEE CHANGED"), 1);
  EXPECT_EQ(count_lines(l, " *** ERROR RETURN FROM GAUS"), 2);
  EXPECT_EQ(count_lines(l, "     ERROR FLAG =    -1"), 2);
  EXPECT_EQ(count_lines(l, " LEAVING SUBROUTINE GAUS"), 2);
  EXPECT_EQ(count_lines(l, "    INTERNAL PARAMETERS GAUS:"), 2);
}

TEST_F(FrequencyDomain, TransferFunctionsOfLinearWaves) {
  const float depth = 40.0f;
  // At 40 m these give kd of about 0.65, 2.6 and 16.3, from fairly shallow to nearly deep water.
  const std::vector<float> omg{0.3f, 0.8f, 2.0f};
  std::vector<float> wk(3), s{1.0f, 2.0f, 0.5f}, hp(3), vp(3), h(3), v(3);
  for (int i = 0; i < 3; ++i) wk[i] = static_cast<float>(exact_k(omg[i], kG, depth));
  struct Case { float z; };
  // Heights are measured up from the sea bed: the surface, mid-depth, the bed, and 5 m above the
  // surface, where zp is cut to 0 and the surface values must come back.
  for (float z : {40.0f, 25.0f, 0.0f, 45.0f}) {
    PRTVSP(3, omg.data(), wk.data(), depth, z, kG, s.data(), hp.data(), vp.data(), h.data(), v.data(), 0);
    const double zp = std::min(0.0f, z - depth);  // never above still water
    for (int i = 0; i < 3; ++i) {
      const double k = wk[i], kd = k * depth;
      const double H = kd >= 20 ? omg[i] * std::exp(k * zp) : omg[i] * std::cosh(k * (depth + zp)) / std::sinh(kd);
      const double V = kd >= 20 ? omg[i] * std::exp(k * zp) : omg[i] * std::sinh(k * (depth + zp)) / std::sinh(kd);
      EXPECT_NEAR(h[i], H, 2e-6 * H) << z << " " << omg[i];
      // The tolerance is scaled by H because V is zero at the bed, where a tolerance relative to V
      // would shrink to nothing.
      EXPECT_NEAR(v[i], V, 2e-6 * H) << z << " " << omg[i];
      // Squaring a transfer function doubles its relative error, hence 5e-6 here against 2e-6
      // above.
      EXPECT_NEAR(hp[i], s[i] * H * H, 5e-6 * s[i] * H * H);
      EXPECT_NEAR(vp[i], s[i] * V * V, 5e-6 * s[i] * H * H);
    }
    if (z >= depth) {  // at the surface V = omega and H = omega coth(kd)
      EXPECT_NEAR(v[0], 0.3f, 1e-6);
      EXPECT_NEAR(h[0], 0.3 / std::tanh(wk[0] * depth), 1e-6);
    }
  }
  EXPECT_TRUE(listing().empty());
}

TEST_F(FrequencyDomain, DeepWaterVariancesAgreeWithClosedForm) {
  // The depth is chosen so that even the lowest frequency counts as deep: 0.2693 squared / 9.81 *
  // 5000 gives kd of about 37, well over 20.
  const float HS = 4.0f, TZ = 10.0f, depth = 5000.0f;
  int ierr = 0;
  EQINIT(1, HS, TZ, 0.0f, 0.0f, 0.0f, kG, depth, ierr);
  ASSERT_EQ(ierr, 0);
  const VelocitySpectrumMoments& m = gVelocitySpectrumMoments;
  EXPECT_EQ(m.RNZ, 101.0f);
  EXPECT_EQ(m.Z(1), 0.0f);
  EXPECT_NEAR(m.Z(101), depth, 1e-6 * depth);
  // kd >= 20 at every quadrature frequency: H = V at every level.
  for (int i = 1; i <= 101; ++i) EXPECT_EQ(m.HPVMO(i), m.VPVMO(i)) << i;
  // At the surface the variance is m2 of the Pierson-Moskowitz spectrum over
  // [a, b]: (alpha g^2/2) sqrt(pi)/(2c) (erf(c/a^2) - erf(c/b^2)), c = sqrt(1.25) wp^2.
  const double wp = 4.4610615 / TZ, alpha = 0.3125 * HS * HS * std::pow(wp, 4) / (kG * kG);
  // The integration limits follow 2 pi/(1.4 TZ) = 0.449, not the spectral peak wp = 0.446, so the
  // two must not be merged.
  const double a = 0.6 * 2 * kPi / (1.4 * TZ), b = 10 * a;
  const double c = std::sqrt(1.25) * wp * wp;
  // With u = 1/w^2 the integrand w^2 * w^-5 * exp(-1.25 (wp/w)^4) dw becomes exp(-(c u)^2) du / 2,
  // which yields the difference of error functions. The lower limit a gives the larger u and so
  // comes first.
  const double m2 = alpha * kG * kG / 2 * std::sqrt(kPi) / (2 * c) * (std::erf(c / (a * a)) - std::erf(c / (b * b)));
  EXPECT_NEAR(m.HPVMO(101), m2, 1e-5 * m2);
  // Deeper down every component decays by exp(2 k z').
  for (int i = 1; i <= 100; ++i) EXPECT_LE(m.HPVMO(i), m.HPVMO(i + 1)) << i;
}

TEST_F(FrequencyDomain, FiniteDepthVariancesAgreeWithDirectIntegration) {
  const float HS = 5.0f, TZ = 9.0f, depth = 30.0f, gamma = 3.3f, sa = 0.07f, sb = 0.09f;
  int ierr = 0;
  EQINIT(2, HS, TZ, gamma, sa, sb, kG, depth, ierr);
  ASSERT_EQ(ierr, 0);
  const VelocitySpectrumMoments& m = gVelocitySpectrumMoments;
  // The JONSWAP spectrum of WAVESP, integrated by Simpson's rule over the
  // quadrature interval with the exact wave numbers.
  const double I0 = gSpectrumMomentCache.I0, I2 = gSpectrumMomentCache.I2;
  // For w = wp x, the ratio m2/m0 equals wp^2 I2/I0. Requiring TZ = 2 pi sqrt(m0/m2) gives this
  // peak, and requiring m0 = HS^2/16 gives alpha on the next line.
  const double wp = std::sqrt(I0 / I2) * 2 * kPi / TZ;
  const double alpha = std::pow(kPi * kPi * HS / (kG * TZ * TZ), 2) * I0 / (I2 * I2);
  // The peak width is sa below wp and sb from wp upwards.
  auto S = [&](double w) {
    const double x = w / wp, s = x < 1 ? sa : sb;
    return alpha * kG * kG * std::exp(std::log(gamma) * std::exp(-(x - 1) * (x - 1) / (2 * s * s)) - 1.25 / std::pow(x, 4)) /
           std::pow(w, 5);
  };
  const double a = 0.6 * 2 * kPi / (1.4 * TZ), b = 10 * a;
  for (int level : {1, 26, 51, 101}) {
    const double zp = m.Z(level) - depth;
    const int n = 4000;
    double h = 0, v = 0;
    for (int i = 0; i <= n; ++i) {
      const double w = a + (b - a) * i / n, k = exact_k(w, kG, depth);
      // Simpson weights run 1, 4, 2, 4, ..., 4, 1, which needs an even n.
      const double f = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
      const double H = w * std::cosh(k * (depth + zp)) / std::sinh(k * depth);
      const double V = w * std::sinh(k * (depth + zp)) / std::sinh(k * depth);
      h += f * S(w) * H * H;
      v += f * S(w) * V * V;
    }
    h *= (b - a) / (3 * n);
    v *= (b - a) / (3 * n);
    EXPECT_NEAR(m.HPVMO(level), h, 2e-4 * h) << level;
    // Scaled by h for the same reason as before: at level 1 the vertical variance vanishes.
    EXPECT_NEAR(m.VPVMO(level), v, 2e-4 * h) << level;
  }
  EXPECT_LT(m.VPVMO(1), 1e-12 * m.HPVMO(1));  // no vertical motion at the sea bed
}

TEST_F(FrequencyDomain, EqinitFailuresReturnMinusOneWithTheirPrints) {
  struct Case {
    const char* name;
    int ispt;
    float tz, grav;
    const char* text;  // extra line expected, if any
  };
  // Every ordered comparison with NaN is false, so the wave number iteration cannot meet a
  // convergence test and runs to its limit.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"wave number at its iteration limit", 1, 8.0f, nan, " SUBROUTINE WK503 HAVE USED MAXIMUM INTERATIONS."},
      {"zero period", 1, 0.0f, kG, "   TZ IS GIVEN EQUAL ZERO WHICH IS NOT ALLOWED"},
      {"zero gravity", 1, 8.0f, 0.0f, nullptr},
      {"unknown spectrum", 3, 8.0f, kG, nullptr},
  };
  for (const Case& c : cases) {
    // Each case needs its own listing and cleared blocks, otherwise the counts of 1 and the total
    // line count below would include earlier cases.
    TearDown();
    SetUp();
    gVelocitySpectrumMoments.RNZ = -5.0f;
    int ierr = 0;
    EQINIT(c.ispt, 4.0f, c.tz, 3.3f, 0.07f, 0.09f, c.grav, 50.0f, ierr);
    EXPECT_EQ(ierr, -1) << c.name;
    EXPECT_EQ(gVelocitySpectrumMoments.RNZ, -5.0f) << c.name;  // no level computed
    const auto l = listing();
    const int e = find_line(l, " *** ERROR RETURN FROM EQINIT");
    ASSERT_GE(e, 0) << c.name;
    EXPECT_EQ(l[e + 1], "     ERROR FLAG =    -1");
    EXPECT_EQ(l[e + 2], "    WITH INPUT PARAMETERS:");
    // The label takes 11 characters, so the twelfth is the single digit of ISPT.
    EXPECT_EQ(l[e + 4].substr(0, 12), "    ISPT=  " + std::to_string(c.ispt).substr(0, 1));
    EXPECT_EQ(l[e + 7], "         I  OMG(I)    WEIGHT(I)");
    EXPECT_EQ(count_lines(l, " LEAVING SUBROUTINE EQINIT"), 1) << c.name;
    EXPECT_EQ(count_lines(l, "    INTERNAL PARAMETERS EQINIT:"), 1) << c.name;
    EXPECT_EQ(count_lines(l, "  I OMG(I)    WEIGHT(I) WK(I)     S(I)     HPSVP(I)  VPVSP(I)  H(I)     V(I)"), 1);
    // From the error line on there are 355 lines. They include 120 quadrature rows starting at e +
    // 8, 101 rows as many as the levels, and a last block of 120 rows for the frequency table.
    EXPECT_EQ(static_cast<int>(l.size()), e + 8 + 120 + 1 + 1 + 2 + 101 + 2 + 120) << c.name;
    if (c.text) {
      EXPECT_EQ(count_lines(l, c.text), 1) << c.name;
    }
  }
}

TEST_F(FrequencyDomain, SetupComputesWaveNumbersAndLinearWaves) {
  WaveFrequencyLists& f = gWaveFrequencyLists;
  const float omegas[] = {0.4f, 0.7f, 1.3f};
  // Word 1 holds the number of frequencies and the values start at word 4, while the amplitudes
  // start at 1.
  f.WAVFRQ(1) = 3.0f;
  for (int i = 1; i <= 3; ++i) {
    f.WAVFRQ(3 + i) = omegas[i - 1];
    f.WAVAMP(i) = 0.5f * i;
  }
  DEPTH = 25.0f;
  gAiryEquivalentTable.AIRYCO(1, 1) = -1.0f;

  struct Case {
    int linmet, dragTables, inertiaTables;
    bool airy;
  };
  // The linear wave table is filled only when LINMET is 2 and both the drag and the inertia counts
  // are non-zero. The LINMET 1 case must stay last: the level count is not reset between cases, so
  // its 101 would spoil the zero expected for the others.
  const Case cases[] = {{2, 1, 1, true}, {2, 0, 1, false}, {2, 1, 0, false}, {1, 1, 1, false}};
  for (const Case& c : cases) {
    gRunControlBlock.LINMET = c.linmet;
    gWAVGEN.field(3) = 1.0f;  // Pierson-Moskowitz, Hs 5, Tz 8 for LINMET 1
    gWAVGEN.field(9) = 5.0f;
    gWAVGEN.field(10) = 8.0f;
    gCoefficientTables.drag.T[0] = static_cast<float>(c.dragTables);
    gCoefficientTables.inertia.T[0] = static_cast<float>(c.inertiaTables);
    for (int i = 1; i <= 3; ++i) gAiryEquivalentTable.AIRYCO(i, 2) = -9.0f;
    // This is the slot just past the three frequencies, marked to catch a write beyond the count.
    gWAVNUM(4) = -2.0f;
    int ierr = 0;
    SEAF83(ierr);
    EXPECT_EQ(ierr, 0);
    for (int i = 1; i <= 3; ++i) {
      const double k = exact_k(omegas[i - 1], kG, 25.0);
      EXPECT_NEAR(gWAVNUM(i), k, 2e-5 * k);
      if (c.airy) {
        EXPECT_EQ(gAiryEquivalentTable.AIRYCO(i, 2), omegas[i - 1]);
        EXPECT_EQ(gAiryEquivalentTable.AIRYCO(i, 3), gWAVNUM(i));
        EXPECT_EQ(gAiryEquivalentTable.AIRYCO(i, 4), 0.5f * i);
        EXPECT_NEAR(gAiryEquivalentTable.AIRYCO(i, 5), std::sinh(k * 25.0), 3e-5 * std::sinh(k * 25.0));
      } else {
        EXPECT_EQ(gAiryEquivalentTable.AIRYCO(i, 2), -9.0f);
      }
    }
    EXPECT_EQ(gWAVNUM(4), -2.0f);
    EXPECT_EQ(gAiryEquivalentTable.AIRYCO(1, 1), -1.0f);  // the wave length is not written
    EXPECT_EQ(gVelocitySpectrumMoments.RNZ, c.linmet == 1 ? 101.0f : 0.0f);
  }
  // No frequencies: no wave numbers.
  f.WAVFRQ(1) = 0.0f;
  gWAVNUM(1) = -2.0f;
  int ierr = 0;
  SEAF83(ierr);
  EXPECT_EQ(gWAVNUM(1), -2.0f);
  EXPECT_TRUE(listing().empty());
}

// The period word, field 10, is left unset, so EQINIT fails and SEAF83 must return the flag before
// it reaches the wave numbers.
TEST_F(FrequencyDomain, SetupPassesEqinitFailureOnWithoutWaveNumbers) {
  gWaveFrequencyLists.WAVFRQ(1) = 1.0f;
  gWaveFrequencyLists.WAVFRQ(4) = 0.5f;
  gRunControlBlock.LINMET = 1;
  gWAVGEN.field(3) = 2.0f;
  gWAVGEN.field(9) = 5.0f;  // Tz 0 on the spectrum card
  DEPTH = 25.0f;
  gWAVNUM(1) = -2.0f;
  gPrintControlBlock.traceLevel = 3;
  int ierr = 0;
  SEAF83(ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(gWAVNUM(1), -2.0f);
  const auto l = listing();
  const int e = find_line(l, " *** ERROR RETURN FROM SEAF83");
  // The inner routine reports first and its caller afterwards.
  ASSERT_GT(e, find_line(l, " *** ERROR RETURN FROM EQINIT"));
  EXPECT_EQ(l[e + 1], "     ERROR FLAG =    -1");
  EXPECT_EQ(l[e + 2], " LEAVING SUBROUTINE SEAF83");
  EXPECT_EQ(l[0], " ENTERING SUBROUTINE SEAF83");
  EXPECT_EQ(l[1], " ENTERING SUBROUTINE EQINIT");
}

TEST_F(FrequencyDomain, SetupTraceShowsFrequenciesAndWaveNumbers) {
  gWaveFrequencyLists.WAVFRQ(1) = 12.0f;
  for (int i = 1; i <= 12; ++i) gWaveFrequencyLists.WAVFRQ(3 + i) = 0.1f * i;
  gRunControlBlock.LINMET = 2;
  DEPTH = 100.0f;
  gPrintControlBlock.traceLevel = 5;
  int ierr = 0;
  SEAF83(ierr);
  const auto l = listing();
  EXPECT_EQ(l[0], " ENTERING SUBROUTINE SEAF83");
  EXPECT_EQ(l[1], "    WITH COMMON INPUT PARAMETERS:");
  EXPECT_EQ(count_lines(l, "    WAVFRQ:"), 4);  // 33 values, ten a line
  // Twelve wave numbers at ten a line make one full line and one of two.
  EXPECT_EQ(count_lines(l, "    WAVNUM:"), 2);
  const int w = find_line(l, "    WAVNUM:");
  EXPECT_EQ(l[w - 1], "    WITH COMMON OUTPUT PARAMETERS:");
  EXPECT_EQ(l[w - 2], " LEAVING SUBROUTINE SEAF83");
  // The label is 11 characters wide and so is each value: 121 characters for ten values, 33 for
  // the remaining two.
  EXPECT_EQ(l[w].size(), 11u + 10 * 11);
  EXPECT_EQ(l[w + 1].size(), 11u + 2 * 11);
}

}  // namespace
