// Fifth-order Stokes waves against an exact steady-wave solution (the
// Fourier approximation of Rienecker and Fenton 1981, steady_wave_oracle.h,
// which reproduces the published values below), the deep-water limits of the
// coefficients, the linear limit and the rejection of a profile with a dip.
#include <gtest/gtest.h>

#include <cmath>

#include "steady_wave_oracle.h"
#include "wave_theory_fixture.h"

namespace {

using namespace wavetest;

class Stokes5 : public WaveTheory {};

// Exact steady waves: (H, T, d) with the exact length and crest (and for the
// first the horizontal velocity at the crest) quoted with the task, which the
// oracle must reproduce before it serves as the reference.
struct ExactCase {
  float H, T, d;
  double L, crest, uCrest;  // uCrest 0: not quoted
};
constexpr ExactCase kExact[] = {
    {5.0f, 10.0f, 20.0f, 124.078, 2.9218, 2.5390},
    {10.0f, 12.0f, 100.0f, 227.415, 5.3659, 0.0},
};

TEST_F(Stokes5, MatchesExactSteadyWaves) {
  for (const ExactCase& c : kExact) {
    SCOPED_TRACE(testing::Message() << "H " << c.H << " T " << c.T << " d " << c.d);
    const oracle::SteadyWave ex = oracle::solve_steady_wave(c.H, c.T, c.d, kG, 24);
    ASSERT_TRUE(ex.converged);
    EXPECT_NEAR(ex.L, c.L, 5e-4);
    EXPECT_NEAR(ex.crest, c.crest, 5e-5);
    const double uex = ex.velocity(0.0, c.d + ex.crest).first;
    if (c.uCrest > 0) { EXPECT_NEAR(uex, c.uCrest, 5e-5); }

    DEPTH = c.d;
    set_row(1, 5, c.H, c.T);
    int ierr = 0;
    STOK83(1, ierr);
    ASSERT_EQ(ierr, 0);
    const double L = gWaveTable.WACO(1, 1);
    EXPECT_NEAR(L, ex.L, 1e-3 * ex.L);
    EXPECT_NEAR(gWaveTable.crestElevation(1), ex.crest, 5e-3 * ex.crest);
    EXPECT_NEAR(gWaveTable.troughDepth(1), ex.trough, 5e-3 * ex.trough);
    // Celerity: Stokes' first definition, as in the oracle (c = L / T).
    EXPECT_NEAR(gWaveTable.WACO(1, 3), ex.c, 1e-3 * ex.c);

    // The point routines: crest and trough of the stored surface, the
    // velocity under the crest at the crest, the travelling crest.
    select(1);
    EXPECT_NEAR(surface(0.0), gWaveTable.crestElevation(1), 1e-4);
    EXPECT_NEAR(surface(L / 2), -gWaveTable.troughDepth(1), 1e-4);
    const auto [u, w] = velocity(0.0, c.d + ex.crest);
    EXPECT_NEAR(u, uex, 5e-3 * uex);
    EXPECT_NEAR(w, 0.0, 1e-5);
    gCurrentMemberState.TIME = c.T / 4;
    EXPECT_NEAR(surface(L / 4), gWaveTable.crestElevation(1), 1e-3);
  }
}

// Deep-water limits of the expansion (Fenton, A fifth-order Stokes theory
// for steady waves, J. Waterway 1985, deep water: eta k = e cos + (e^2/2 +
// 17 e^4/24) cos 2 + 3 e^3/8 cos 3 + e^4/3 cos 4 + 125 e^5/384 cos 5,
// c^2 k / g = 1 + e^2 + 5 e^4 / 4); the potential coefficients vanish.
TEST_F(Stokes5, CoefficientsTendToDeepWaterValues) {
  const StokesCoefficients c = stokes_coefficients(30.0);
  EXPECT_NEAR(c.B22, 0.5, 1e-12);
  EXPECT_NEAR(c.B24, 17.0 / 24.0, 1e-12);
  EXPECT_NEAR(c.B33, 3.0 / 8.0, 1e-12);
  EXPECT_NEAR(c.B44, 1.0 / 3.0, 1e-12);
  EXPECT_NEAR(c.B55, 125.0 / 384.0, 1e-12);
  EXPECT_NEAR(c.C1, 1.0, 1e-12);
  EXPECT_NEAR(c.C2, 1.25, 1e-12);
  for (double a : {c.A11, c.A13, c.A15, c.A22, c.A24, c.A33, c.A35, c.A44, c.A55})
    EXPECT_LT(std::fabs(a), 1e-12);
  // Finite depth: the evaluation through exp(-kd) equals the direct one.
  const double kd = 0.9, C = std::cosh(kd), S = std::sinh(kd);
  const StokesCoefficients f = stokes_coefficients(kd);
  EXPECT_NEAR(f.B22, C * (2 * C * C + 1) / (4 * S * S * S), 1e-12);
  EXPECT_NEAR(f.C1, (8 * std::pow(C, 4) - 8 * C * C + 9) / (8 * std::pow(S, 4)), 1e-12);
  EXPECT_NEAR(f.A11, 1 / S, 1e-12);

  // A wave in deep water stores coefficients at their limits and near-zero
  // potential coefficients of the higher harmonics.
  DEPTH = 400.0f;
  set_row(1, 5, 4.0f, 8.0f);
  int ierr = 0;
  STOK83(1, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(gWaveTable.WACO(1, 4), 0.5, 1e-6);
  EXPECT_NEAR(gWaveTable.WACO(1, 6), 0.375, 1e-6);
  for (int col = 10; col <= 14; ++col) EXPECT_LT(std::fabs(gWaveTable.WACO(1, col)), 1e-10);
}

// A very low wave is the linear wave: the same length and celerity, crest
// and trough H/2 apart from the second-order rise lambda^2 B22 / k. In every
// case crest plus trough is the height to 1e-5 of H: the height equation is
// met relative to its own scale H / (2 d) (with the solver's absolute
// tolerance alone, H 0.352 m, T 4 s, d 300 m had crest plus trough 0.349 m
// and H 0.02 m, T 6 s, d 1000 m 0.0205 m).
TEST_F(Stokes5, LowWavesMeetTheirHeight) {
  struct Case {
    float H, T, d;
    bool linear;  // H / L small enough for the linear length
  } cases[] = {{0.01f, 10, 20, true},
               {0.05f, 8, 400, true},
               {0.02f, 6, 1000, true},
               {0.352f, 4, 300, false},
               {1.0f, 9, 2000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "H " << c.H << " T " << c.T << " d " << c.d);
    DEPTH = c.d;
    set_row(1, 5, c.H, c.T);
    int ierr = 0;
    AIRY83(1, ierr);
    ASSERT_EQ(ierr, 0);
    const double Lairy = gWaveTable.WACO(1, 1);
    STOK83(1, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_NEAR(gWaveTable.crestElevation(1) + gWaveTable.troughDepth(1), c.H, 1e-5 * c.H);
    if (!c.linear) continue;
    EXPECT_NEAR(gWaveTable.WACO(1, 1), Lairy, 1e-5 * Lairy);
    EXPECT_NEAR(gWaveTable.WACO(1, 3), Lairy / c.T, 1e-5 * Lairy / c.T);
    const double k = 2 * kPi / gWaveTable.WACO(1, 1), lam = k * c.H / 2;
    const double rise = lam * lam * gWaveTable.WACO(1, 4) / k;
    EXPECT_NEAR(gWaveTable.crestElevation(1), c.H / 2 + rise, 1e-5 * c.H);
    EXPECT_NEAR(gWaveTable.troughDepth(1), c.H / 2 - rise, 1e-5 * c.H);
  }
}

// Failures leave the row as it was and report the cause:
// - H 6 m, T 10 s, d 10 m: the solution of the two equations gives a
//   profile with a dip before the trough (found by
//   oracles/stokes_bump_search.py, which applies the same check to its own
//   solution: k d 0.43907, lambda 0.15988, status -3);
// - H 3 m, T 15 s, d 10 m: a cnoidal-range wave for which the solver finds
//   no solution.
TEST_F(Stokes5, RejectedWaveLeavesRowUnchanged) {
  struct Case {
    float H, T, d;
    int ierr;
    const char* cause;
  } cases[] = {
      {6.0f, 10.0f, 10.0f, -3, "     WAVE PROFILE HAS EXTRA BUMP(S) IN THE THROUGH "},
      {3.0f, 15.0f, 10.0f, -4, "     NO SOLUTION FOUND FOR EQUATION SYSTEM "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    reset_block(gWaveTable);
    DEPTH = c.d;
    set_row(1, 5, c.H, c.T);
    for (int col = 1; col <= 14; ++col) gWaveTable.WACO(1, col) = 100.0f + col;
    gWaveTable.crestElevation(1) = 7.0f;
    gWaveTable.troughDepth(1) = 8.0f;
    int ierr = 0;
    STOK83(1, ierr);
    EXPECT_EQ(ierr, c.ierr);
    for (int col = 1; col <= 14; ++col) EXPECT_EQ(gWaveTable.WACO(1, col), 100.0f + col);
    EXPECT_EQ(gWaveTable.crestElevation(1), 7.0f);
    EXPECT_EQ(gWaveTable.troughDepth(1), 8.0f);
  }
  const std::string lis = listing();
  EXPECT_NE(lis.find("\n *** ERROR RETURN FROM STOK83. \n\n     ERROR FLAG =  -3\n\n"
                     "     WAVE PROFILE HAS EXTRA BUMP(S) IN THE THROUGH \n\n"
                     "     NO FIFTH ORDER STOKES WAVE WITH THESE PROPERTIES EXISTS \n"),
            std::string::npos)
      << lis;
  EXPECT_NE(lis.find("     ERROR FLAG =  -4\n\n     NO SOLUTION FOUND FOR EQUATION SYSTEM \n"),
            std::string::npos);
}

// In the wave set-up: a Stokes row in the characteristics table with its
// half-wave durations (crest shorter than trough), and a rejected wave
// counted as a wave with error.
TEST_F(Stokes5, RowsOfTheWaveSetUp) {
  DEPTH = 20.0f;
  set_row(1, 5, 5.0f, 10.0f);
  int ierr = 0;
  SEAD83(ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_LT(gWaveTable.crestDuration(1), 5.0f);
  EXPECT_NEAR(gWaveTable.crestDuration(1) + gWaveTable.troughDuration(1), 10.0f, 1e-4);

  DEPTH = 10.0f;
  gWaveTable.WAVE(1, 1) = 9.0f;  // calm sea at the second depth
  set_row(2, 5, 6.0f, 10.0f);
  SEAD83(ierr);
  EXPECT_EQ(ierr, -1);
  const std::string lis = listing();
  EXPECT_NE(lis.find("    1 STOKES 5TH   10.00              5.00     124.06"), std::string::npos)
      << lis;
  EXPECT_NE(lis.find("     NUMBER OF WAVES WITH ERROR =     1"), std::string::npos) << lis;
  EXPECT_NE(lis.find("     WAVE PROFILE HAS EXTRA BUMP(S) IN THE THROUGH "), std::string::npos);
}

}  // namespace
