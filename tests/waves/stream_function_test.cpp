// Stream-function waves against an exact steady-wave solution (the Fourier
// approximation of Rienecker and Fenton 1981, steady_wave_oracle.h), the
// linear limit, the breaking limit, a diverging fit, the highest order the
// input accepts and the row of the wave set-up.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "steady_wave_oracle.h"
#include "wave_theory_fixture.h"

namespace {

using namespace wavetest;

class StreamFunction : public WaveTheory {
 protected:
  int fit(float H, float T, float d, int order) {
    DEPTH = d;
    gSeaStateTable.NSEAST = 0;
    set_row(1, 6, H, T, static_cast<float>(order));
    int ierr = 0;
    SSFN83(1, ierr);
    return ierr;
  }
};

// Order 8 and above: closer to the exact wave than the fifth-order Stokes
// wave (0.1 % in length, 0.5 % in crest) by at least a factor 5, in length,
// crest, trough and the velocity under the crest at the crest; the fitted
// height (crest plus trough) is H within the height error of the last step.
TEST_F(StreamFunction, MatchesExactSteadyWaves) {
  struct Case { float H, T, d; } cases[] = {{5, 10, 20}, {10, 12, 100}, {3, 15, 10}};
  for (const Case& c : cases) {
    const oracle::SteadyWave ex = oracle::solve_steady_wave(c.H, c.T, c.d, kG, 24);
    ASSERT_TRUE(ex.converged);
    const double uex = ex.velocity(0.0, c.d + ex.crest).first;
    for (int order : {8, 12, 18}) {
      SCOPED_TRACE(testing::Message() << "H " << c.H << " T " << c.T << " d " << c.d
                                      << " order " << order);
      ASSERT_EQ(fit(c.H, c.T, c.d, order), 0);
      EXPECT_EQ(gWaveTable.WACO(1, 2), order + 1.0f);
      EXPECT_NEAR(gWaveTable.WACO(1, 1), ex.L, 2e-4 * ex.L);
      EXPECT_NEAR(gWaveTable.crestElevation(1), ex.crest, 1e-3 * ex.crest);
      EXPECT_NEAR(gWaveTable.troughDepth(1), ex.trough, 1e-3 * ex.trough);
      EXPECT_GT(gWaveTable.crestElevation(1), c.H / 2);
      EXPECT_NEAR(gWaveTable.crestElevation(1) + gWaveTable.troughDepth(1), c.H, 2e-4 * c.H);
      select(1);
      EXPECT_NEAR(surface(0.0), gWaveTable.crestElevation(1), 1e-4);
      const auto [u, w] = velocity(0.0, c.d + gWaveTable.crestElevation(1));
      EXPECT_NEAR(u, uex, 1e-3 * uex);
      EXPECT_NEAR(w, 0.0, 1e-5);
      // Above the crest the kinematics are those of the surface point.
      const auto [u2, w2] = velocity(0.0, c.d + 2 * c.H);
      EXPECT_FLOAT_EQ(u2, u);
    }
  }
}

// Long waves in shallow water, Ursell numbers H L^2 / d^3 from 80 to 583,
// against exact steady waves computed by oracles/steady_wave_reference.py
// (Rienecker and Fenton 1981, 40 Fourier terms, converged to the digits
// given). Fitted from the linear start at the full height the iteration
// settled on a wrong wave here (H 2.7 m: L 142.6 m and crest 1.92 m against
// 162.27 m and 2.437 m); the height is now raised in steps. Order 20 meets
// the exact wave to 5e-5 of H; order 10 to its truncation (its crest
// velocity is 3 % low at the highest Ursell numbers).
TEST_F(StreamFunction, LongWavesInShallowWater) {
  struct Exact {
    float H, T, d;
    double L, crest, trough, uCrest;
  } cases[] = {
      // H     T   d    L          crest    trough   u at the crest
      {0.5f, 20, 5, 141.5793, 0.37320, 0.12680, 0.53398},   // Ursell  80
      {1.0f, 20, 5, 146.0820, 0.82195, 0.17805, 1.19129},   // Ursell 171
      {2.0f, 20, 5, 155.7340, 1.76101, 0.23899, 2.64441},   // Ursell 388
      {2.7f, 20, 5, 162.2726, 2.43727, 0.26273, 3.81256},   // Ursell 569
      {0.8f, 12, 2, 58.9056, 0.69931, 0.10069, 1.66440},    // Ursell 347
      {1.2f, 12, 2, 62.3627, 1.08703, 0.11297, 2.76811},    // Ursell 583
      {5.0f, 15, 10, 160.9799, 4.05049, 0.94951, 4.64436},  // Ursell 130
  };
  struct Tolerance {
    int order;
    double L, elevation, u;  // relative; elevations relative to H
  } tolerances[] = {{10, 4e-3, 4e-3, 4e-2}, {20, 3e-5, 5e-5, 1e-3}};
  for (const Exact& c : cases) {
    for (const Tolerance& t : tolerances) {
      SCOPED_TRACE(testing::Message() << "H " << c.H << " T " << c.T << " d " << c.d
                                      << " order " << t.order);
      ASSERT_EQ(fit(c.H, c.T, c.d, t.order), 0);
      EXPECT_NEAR(gWaveTable.WACO(1, 1), c.L, t.L * c.L);
      EXPECT_NEAR(gWaveTable.crestElevation(1), c.crest, t.elevation * c.H);
      EXPECT_NEAR(gWaveTable.troughDepth(1), c.trough, t.elevation * c.H);
      select(1);
      EXPECT_NEAR(velocity(0.0, c.d + gWaveTable.crestElevation(1)).first, c.uCrest,
                  t.u * c.uCrest);
    }
  }
}

// Each fitted wave is judged against the fits of higher orders: order 10 is
// too low for these long waves in shallow water (Ursell numbers 1940 and
// 870), where it gave L 1.8 % and 0.9 % long and the crest velocity 21 %
// and 10 % low, with status 0. Refused with a line that names the lowest
// order (in steps of 2) whose fit agrees with that of order 24; the row
// keeps its values. The order named meets the exact steady wave (Rienecker
// and Fenton 1981, steady_wave_oracle.h, 32 terms) within the limits of
// the judgement: 0.5 % of L, 0.5 % of H at the crest, 5 % of the crest
// velocity.
TEST_F(StreamFunction, OrderTooLowForTheWaveIsRefused) {
  struct Case {
    float H, T, d;
    int needed;
  } cases[] = {{3.5848f, 30, 5, 20}, {3.5171f, 20, 5, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "H " << c.H << " T " << c.T << " d " << c.d);
    delete capture;
    capture = new haldutest::UnitCapture(kListingUnit);
    gWaveTable.WACO(1, 1) = 55.0f;
    EXPECT_EQ(fit(c.H, c.T, c.d, 10), -3);
    EXPECT_EQ(gWaveTable.WACO(1, 1), 55.0f);
    std::ostringstream line;
    line << "     STREAM FUNCTION ORDER 10 IS TOO LOW FOR THIS WAVE -- USE ORDER " << c.needed << "\n";
    EXPECT_NE(listing().find(" *** ERROR RETURN FROM SSFN83\n     ERROR FLAG =   -3\n" + line.str()),
              std::string::npos)
        << listing();
    const oracle::SteadyWave ex = oracle::solve_steady_wave(c.H, c.T, c.d, kG, 32, 8);
    ASSERT_TRUE(ex.converged);
    ASSERT_EQ(fit(c.H, c.T, c.d, c.needed), 0);
    EXPECT_NEAR(gWaveTable.WACO(1, 1), ex.L, 5e-3 * ex.L);
    EXPECT_NEAR(gWaveTable.crestElevation(1), ex.crest, 5e-3 * c.H);
    select(1);
    const double uex = ex.velocity(0.0, c.d + ex.crest).first;
    EXPECT_NEAR(velocity(0.0, c.d + gWaveTable.crestElevation(1)).first, uex, 0.05 * uex);
  }
}

// Long waves near breaking in shallow water (Ursell numbers of 1000 to
// 4000), whose fits of every order up to 24 give too long a wave with too
// low a crest velocity: against the exact steady wave (Rienecker and Fenton
// 1981, steady_wave_oracle.h, 64 terms) each fit is right (L within 0.5 %,
// crest within 2 %, crest velocity within 5 %, and its half-wave durations
// found, as the wave set-up needs them next) or refused with a line that
// names the cause (by the set-up, where the half-wave durations are not
// found: " NOT ABLE TO CALCULATE HALF WAVE PERIOD "), and an order the line
// names is itself right and has its half-wave durations. They were
// accepted with status 0 at orders 20 to 24 (d 3 m, T 20 s, H 2.3273 m,
// order 24: L 0.66 % long, crest velocity 7 % low), and refused at order 20
// with "USE ORDER 22" where orders 22 and 24 failed in the half-wave
// durations (d 3 m, T 30 s) or were wrong.
TEST_F(StreamFunction, NearBreakingInShallowWaterIsRightOrRefused) {
  struct Case {
    float d, T, H;
    // Per order 20, 22, 24: accepted (a), accepted with no half-wave
    // durations (h) or refused (r).
    const char* outcome;
  } cases[] = {
      {3, 20, 2.3273f, "rrr"},  // 98 % of the breaking height
      {3, 20, 2.2561f, "raa"},  // 95 %
      {5, 30, 3.784f, "rra"},   // 95 %
      {5, 20, 3.8297f, "rra"},  // 98 %
      {8, 30, 6.1817f, "rrr"},  // 98 %
      {3, 30, 2.2913f, "rrr"},  // 96 %
      {3, 30, 2.1707f, "rrr"},  // 91 %
      {3, 30, 1.989f, "rhh"},   // 85 %
  };
  // Whether the half-wave durations are found.
  auto right = [&](const Case& c, const oracle::SteadyWave& ex, double uex) {
    EXPECT_NEAR(gWaveTable.WACO(1, 1), ex.L, 5e-3 * ex.L);
    EXPECT_NEAR(gWaveTable.crestElevation(1), ex.crest, 0.02 * ex.crest);
    select(1);
    EXPECT_NEAR(velocity(0.0, c.d + gWaveTable.crestElevation(1)).first, uex, 0.05 * uex);
    float TC = 0, TT = 0;
    int ier = 0;
    T2CT2T(1, c.T, 6, c.d, c.H, TC, TT, ier);
    return ier == 0;
  };
  for (const Case& c : cases) {
    const oracle::SteadyWave ex = oracle::solve_steady_wave_many_terms(c.H, c.T, c.d, kG, 64, 30);
    ASSERT_TRUE(ex.converged);
    const double uex = ex.velocity(0.0, c.d + ex.crest).first;
    for (int k = 0; k < 3; ++k) {
      const int order = 20 + 2 * k;
      SCOPED_TRACE(testing::Message() << "d " << c.d << " T " << c.T << " H " << c.H << " order " << order);
      delete capture;
      capture = new haldutest::UnitCapture(kListingUnit);
      const int ierr = fit(c.H, c.T, c.d, order);
      if (ierr == 0) {
        EXPECT_EQ(right(c, ex, uex) ? 'a' : 'h', c.outcome[k]);
        continue;
      }
      EXPECT_EQ('r', c.outcome[k]);
      EXPECT_EQ(ierr, -3);
      const std::string lis = listing();
      std::ostringstream head;
      head << " *** ERROR RETURN FROM SSFN83\n     ERROR FLAG =   -3\n     STREAM FUNCTION ORDER " << order
           << " IS TOO LOW FOR THIS WAVE -- ";
      const size_t at = lis.find(head.str());
      ASSERT_NE(at, std::string::npos) << lis;
      const std::string advice = lis.substr(at + head.str().size(), lis.find('\n', at + head.str().size()) -
                                                                         at - head.str().size());
      if (advice.starts_with("USE ORDER")) {
        const int named = std::stoi(advice.substr(9));
        EXPECT_GT(named, order);
        ASSERT_EQ(fit(c.H, c.T, c.d, named), 0) << advice;
        EXPECT_TRUE(right(c, ex, uex));
      } else {
        EXPECT_EQ(advice, "NO ORDER UP TO 24 FITS IT");
      }
    }
  }
}

// A low wave of order 1 fits to the linear wave: length and H/2.
TEST_F(StreamFunction, LowWaveOfOrderOneIsLinear) {
  DEPTH = 20.0f;
  set_row(2, 1, 0.02f, 9.0f);
  int ierr = 0;
  AIRY83(2, ierr);
  ASSERT_EQ(fit(0.02f, 9.0f, 20.0f, 1), 0);
  EXPECT_NEAR(gWaveTable.WACO(1, 1), gWaveTable.WACO(2, 1), 1e-5 * gWaveTable.WACO(2, 1));
  EXPECT_NEAR(gWaveTable.crestElevation(1), 0.01, 1e-5);
  EXPECT_NEAR(gWaveTable.troughDepth(1), 0.01, 1e-5);
}

// Kinematics of the fit against finite differences of its own surface
// function: the flow is steady in the wave frame, so d/dt = -c d/dx, and
// the particle acceleration a_x = du/dt + u du/dx + w du/dz.
TEST_F(StreamFunction, AccelerationsAreConvectiveInTheWaveFrame) {
  ASSERT_EQ(fit(5.0f, 10.0f, 20.0f, 10), 0);
  select(1);
  const double L = gWaveTable.WACO(1, 1), c = L / 10.0;
  const double x = 0.15 * L, z = 14.0, h = 1e-3;
  gMemberLoadWorkBlock.WKFACT = 1.0f;
  auto uw = [&](double xx, double zz) { return velocity(xx, zz); };
  const auto [u, w] = uw(x, z);
  const double ux = (uw(x + h, z).first - uw(x - h, z).first) / (2 * h);
  const double uz = (uw(x, z + h).first - uw(x, z - h).first) / (2 * h);
  const double wx = (uw(x + h, z).second - uw(x - h, z).second) / (2 * h);
  const double wz = (uw(x, z + h).second - uw(x, z - h).second) / (2 * h);
  const float P[3] = {static_cast<float>(x), 0.0f, static_cast<float>(z)};
  int ierr = 0;
  WKIN84(P, ierr);
  EXPECT_NEAR(gMemberGeometryBlock.WACC(1), (u - c) * ux + w * uz, 2e-3);
  EXPECT_NEAR(gMemberGeometryBlock.WACC(3), (u - c) * wx + w * wz, 2e-3);
  EXPECT_NEAR(ux + wz, 0.0, 1e-3);  // continuity
}

// Beyond the breaking index: refused with -2 and the breaking height, or
// with the relaxing option fitted with damping 0.3 and a warning.
TEST_F(StreamFunction, BeyondBreaking) {
  // d 20 m, T 8 s: a_b g T^2 = 12.330 m.
  EXPECT_EQ(fit(15.0f, 8.0f, 20.0f, 8), -2);
  gSpecialOptions.OPT[9] = 1;
  EXPECT_EQ(fit(15.0f, 8.0f, 20.0f, 8), 0);
  EXPECT_LE(gStreamFunctionBlock.damping, 0.3);
  const std::string lis = listing();
  EXPECT_NE(lis.find(" *** ERROR RETURN FROM SSFN83\n     ERROR FLAG =   -2\n"
                     "     WAVE HT OF     15.000 EXCEEDS\n"
                     "     BREAKING HEIGHT OF APPROXIMATELY     12.330\n"
                     "     CHECK YOUR INPUT PARAMETERS\n"),
            std::string::npos)
      << lis;
  EXPECT_NE(lis.find("*** WARNING ***: WAVE HEIGHT   15.000(IWAVE=    1) EXCCEDS HEIGHT OF "
                     "BREAKING WAVE REQUIRED BY STREAM FUNCTION    12.330"),
            std::string::npos)
      << lis;
}

// A fit that ends without damping left, with the one error block of the
// stream-function run: d 2 m, T 3 s, order 18, H at the breaking height:
// the error sum grows above that of the first step at damping 0.3, 0.2
// and 0.1, so the fit restarts twice and then gives up. The row keeps its
// values.
TEST_F(StreamFunction, DivergingFitEndsAsImpossible) {
  struct Case {
    float d, T;
    int order;
    double fraction;
    int opt10, restarts;
  } cases[] = {{2, 3, 18, 1.0, 0, 2}};
  gPrintControlBlock.traceLevel = -1;  // debugging lines: the restarts
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "d " << c.d << " T " << c.T);
    delete capture;
    capture = new haldutest::UnitCapture(kListingUnit);
    gSpecialOptions.OPT[9] = c.opt10;
    const double gT2 = kG * c.T * c.T;
    const double Hb = 0.873 / 32.185 * std::tanh(28.7572975 * c.d / gT2) * gT2;
    gWaveTable.WACO(1, 1) = 55.0f;
    EXPECT_EQ(fit(static_cast<float>(c.fraction * Hb), c.T, c.d, c.order), -1);
    EXPECT_EQ(gWaveTable.WACO(1, 1), 55.0f);
    const std::string lis = listing();
    EXPECT_EQ(count(lis, " STREAM: SOLUTION DIVERGING -- PROGRAM RESTARTING WITH MORE DAMPING\n"),
              c.restarts);
    EXPECT_EQ(count(lis, "     CONVERGENCE IMPOSSIBLE -- CHECK INPUT ***\n"), 1);
    EXPECT_NE(lis.find(" *** ERROR RETURN FROM STREAM\n     ERROR FLAG =   -2\n"
                       "     CONVERGENCE IMPOSSIBLE -- CHECK INPUT ***\n"),
              std::string::npos);
    EXPECT_NE(lis.find(" *** ERROR RETURN FROM SSFN83\n     ERROR FLAG =   -1\n"),
              std::string::npos);
  }
}

// Deep water, where e^(n k d) of the higher harmonics passes the range of a
// double (N k d from 503 to 3218): fitted like any other wave (they were
// refused with "CONVERGENCE IMPOSSIBLE"), against the exact steady wave
// (Rienecker and Fenton 1981, steady_wave_oracle.h): length, crest and
// trough of the fit, and the surface and crest velocity of the point
// routines. H 0.3519 m, T 4 s, d 100 m is a wave of H/L 0.014; in the deep
// limit its length is Stokes' L0 (1 + (k a)^2) with a = H/2 to within
// (k a)^4 (Stokes 1847; e.g. Dean and Dalrymple, Water Wave Mechanics,
// 11.2): 25.0297 m from L0 = 24.9806 m. At d 200 and 300 m the row keeps
// the coefficients scaled (X(2) of about e^-150 has no place in single
// precision), and the point routines still see the second harmonic.
TEST_F(StreamFunction, DeepWater) {
  struct Case {
    float H, T, d;
    int order;
    double surfaceTol, uTol;  // of the point routines: relative to H, to u
  } cases[] = {{0.3519f, 4, 100, 20, 1e-4, 1e-4},
               {0.5f, 2, 200, 16, 3e-4, 3e-3},
               {3.0f, 4, 100, 20, 5e-4, 3e-3},
               {10.0f, 8, 200, 20, 1e-4, 1e-3},
               {1.0f, 3, 200, 20, 3e-4, 3e-3},
               {2.0f, 4, 300, 20, 3e-4, 3e-3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "H " << c.H << " T " << c.T << " d " << c.d);
    const oracle::SteadyWave ex = oracle::solve_steady_wave(c.H, c.T, c.d, kG, 24);
    ASSERT_TRUE(ex.converged);
    ASSERT_EQ(fit(c.H, c.T, c.d, c.order), 0);
    EXPECT_NEAR(gWaveTable.WACO(1, 1), ex.L, 3e-5 * ex.L);
    EXPECT_NEAR(gWaveTable.crestElevation(1), ex.crest, 3e-4 * c.H);
    EXPECT_NEAR(gWaveTable.troughDepth(1), ex.trough, 3e-4 * c.H);
    select(1);
    EXPECT_NEAR(surface(0.0), ex.crest, c.surfaceTol * c.H);
    const double uex = ex.velocity(0.0, c.d + ex.crest).first;
    EXPECT_NEAR(velocity(0.0, c.d + gWaveTable.crestElevation(1)).first, uex, c.uTol * uex);
  }
  ASSERT_EQ(fit(0.3519f, 4, 100, 20), 0);
  const double L0 = kG * 16 / (2 * kPi), ka = kPi * 0.3519 / gWaveTable.WACO(1, 1);
  EXPECT_NEAR(gWaveTable.WACO(1, 1), L0 * (1 + ka * ka), 1e-5 * L0);

  // Beyond d/L of some 50 the coefficient of the second harmonic, about
  // e^(-2 k d), passes below the range of a double: such a wave (here d/L
  // 71, where the second harmonic is 8 % of H), refused with "THE WATER IS
  // TOO DEEP FOR THIS WAVE'S HARMONICS", is fitted at an effective depth,
  // as at d = L (deep_water_test.cpp sweeps such waves).
  ASSERT_EQ(fit(0.8f, 2, 500, 20), 0);
  EXPECT_EQ(listing().find("TOO DEEP"), std::string::npos) << listing();
  const double L = gWaveTable.WACO(1, 1), crest = gWaveTable.crestElevation(1);
  ASSERT_EQ(fit(0.8f, 2, static_cast<float>(L), 20), 0);
  EXPECT_NEAR(L, gWaveTable.WACO(1, 1), 1e-5 * L);
  EXPECT_NEAR(crest, gWaveTable.crestElevation(1), 1e-4 * 0.8);
}

// The deep-water wave in a whole run (SEA 6.20, H 0.3519 m, T 4 s, d 100 m
// on one pile), which ended in " P R O G R A M   A B O R T" with
// "CONVERGENCE IMPOSSIBLE": the run ends normally with the wave's row, and
// the base shear and moment of its steps are those of the same deck in
// Stokes' fifth-order wave, the deep-water expansion, within 1e-3.
TEST(StreamFunctionRun, DeepWaterDeckEndsNormally) {
  const std::string deck = haldutest::readFile(std::string(HALDU_TEST_DATA) + "/waves/deep_stream.inp");
  const std::string stream = "SEA   6.20   0..3519        4.", stokes = "SEA     5.   0..3519        4.";
  ASSERT_NE(deck.find(stream), std::string::npos);
  std::string loads[2];
  for (int k = 0; k < 2; ++k) {
    haldutest::TempDir dir;
    std::string text = deck;
    if (k == 1) text.replace(text.find(stream), stream.size(), stokes);
    haldutest::writeFile(dir.path() / "HALDU.INP", text);
    ASSERT_EQ(haldutest::runProgram(dir.path()).exitCode, 0);
    const std::string lis = haldutest::readFile(dir.path() / "HALDU.LIS");
    EXPECT_NE(lis.find(" P R O G R A M   N O R M A L   E N D "), std::string::npos) << lis;
    EXPECT_EQ(lis.find("ERROR"), std::string::npos);
    if (k == 0) {
      EXPECT_NE(lis.find("    1 STREAM FUN    4.00              0.35      25.03     3.99525        0.01406"),
                std::string::npos);
    }
    const size_t at = lis.find("    SEASTATE NO    1\n");
    ASSERT_NE(at, std::string::npos);
    loads[k] = lis.substr(lis.find("          1      0.0", at));
  }
  // Step, phase and the six loads of the four steps.
  std::istringstream a(loads[0]), b(loads[1]);
  for (int step = 1; step <= 4; ++step) {
    double va[8], vb[8];
    for (double& v : va) a >> v;
    for (double& v : vb) b >> v;
    ASSERT_TRUE(a && b) << loads[0].substr(0, 500);
    EXPECT_EQ(va[0], step);
    for (int j : {2, 6}) EXPECT_NEAR(va[j], vb[j], 1e-3 * std::fabs(vb[j]) + 1e-3) << step;
  }
}

// Two long waves near breaking in 3 m of water in a whole run: H 2.327 m,
// T 20 s at order 24, which was set up with status 0 and a length 0.66 %
// long (134.25 m against the exact 133.37 m), and H 2.291 m, T 30 s at
// order 20, refused with "USE ORDER 22" where order 22 then failed in the
// half-wave durations. No order up to 24 fits either: both are refused with
// the line that says so, and the run stops after the wave set-up.
TEST(StreamFunctionRun, NearBreakingDeckIsRefused) {
  haldutest::TempDir dir;
  haldutest::writeFile(dir.path() / "HALDU.INP",
                       haldutest::readFile(std::string(HALDU_TEST_DATA) + "/waves/near_breaking_stream.inp"));
  EXPECT_NE(haldutest::runProgram(dir.path()).exitCode, 0);
  const std::string lis = haldutest::readFile(dir.path() / "HALDU.LIS");
  size_t at = 0;
  for (const char* wave : {"     STREAM FUNCTION ORDER 24 IS TOO LOW FOR THIS WAVE -- NO ORDER UP TO 24 FITS IT\n"
                           " *** WARNING FROM SEAD83\n     ERROR FLAG =   -1\n\n        WAVE INDEX  : IWAVE =     1\n",
                           "     STREAM FUNCTION ORDER 20 IS TOO LOW FOR THIS WAVE -- NO ORDER UP TO 24 FITS IT\n"
                           " *** WARNING FROM SEAD83\n     ERROR FLAG =   -1\n\n        WAVE INDEX  : IWAVE =     2\n"}) {
    at = lis.find(std::string(" *** ERROR RETURN FROM SSFN83\n     ERROR FLAG =   -3\n") + wave, at);
    ASSERT_NE(at, std::string::npos) << lis;
  }
  EXPECT_EQ(lis.find("STREAM FUN   "), std::string::npos);
  EXPECT_EQ(lis.find("USE ORDER"), std::string::npos);
  EXPECT_NE(lis.find("     NUMBER OF WAVES WITH ERROR =     2\n"), std::string::npos);
  EXPECT_EQ(lis.find(" P R O G R A M   N O R M A L   E N D "), std::string::npos);
}

// Order 24, the highest the input accepts: the whole solution vector, with
// the surface value X(25), is kept in the row and the point routines
// reproduce the fitted crest and trough from it. An order beyond it is
// refused instead of overrunning the row.
TEST_F(StreamFunction, HighestOrderFitsInTheRow) {
  ASSERT_EQ(fit(5.0f, 10.0f, 20.0f, 24), 0);
  EXPECT_EQ(gWaveTable.WACO(1, 2), 25.0f);
  EXPECT_NE(gWaveTable.WACO(1, 28), 0.0f);
  EXPECT_FLOAT_EQ(gWaveTable.WACO(1, 28), static_cast<float>(gStreamFunctionBlock.X[25]));
  select(1);
  EXPECT_NEAR(surface(0.0), gWaveTable.crestElevation(1), 1e-4);
  EXPECT_NEAR(surface(gWaveTable.WACO(1, 1) / 2), -gWaveTable.troughDepth(1), 1e-4);

  reset_block(gSeaStateTable);
  for (int order : {25, 0}) {
    gWaveTable.WACO(1, 1) = 55.0f;
    EXPECT_EQ(fit(5.0f, 10.0f, 20.0f, order), -1);
    EXPECT_EQ(gWaveTable.WACO(1, 1), 55.0f);
  }
}

// In the wave set-up: the order comes from the first sea state that uses
// the wave (8 when none does); the row shows "STREAM FUN".
TEST_F(StreamFunction, RowOfTheWaveSetUp) {
  DEPTH = 20.0f;
  set_row(1, 6, 5.0f, 10.0f, 12.0f);
  set_row(1, 6, 5.0f, 10.0f, 3.0f);  // a second sea state of the wave
  gWaveTable.NWAVE = 2;
  gWaveTable.WAVE(2, 1) = 6.0f;  // used by no sea state: order 8
  gWaveTable.WAVE(2, 2) = 5.0f;
  gWaveTable.WAVE(2, 3) = 10.0f;
  int ierr = 0;
  SEAD83(ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(gWaveTable.WACO(1, 2), 13.0f);
  EXPECT_EQ(gWaveTable.WACO(2, 2), 9.0f);
  EXPECT_LT(gWaveTable.crestDuration(1), gWaveTable.troughDuration(1));
  const std::string lis = listing();
  EXPECT_NE(lis.find("    1 STREAM FUN   10.00              5.00     124.08"), std::string::npos)
      << lis;
  EXPECT_NE(lis.find("    2 STREAM FUN   10.00              5.00     124.08"), std::string::npos);
}

}  // namespace
