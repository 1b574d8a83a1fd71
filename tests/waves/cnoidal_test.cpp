// Cnoidal waves of first-order theory and their elliptic functions against
// values computed outside the program with mpmath (oracles/
// cnoidal_reference.py; the integrals agree with Abramowitz and Stegun
// table 17.1), the solitary-wave limit and an exact steady wave for the
// kinematics of a long low wave.
#include <gtest/gtest.h>

#include <cmath>

#include "steady_wave_oracle.h"
#include "wave_theory_fixture.h"

namespace {

using namespace wavetest;

class Cnoidal : public WaveTheory {
 protected:
  int set_up(float H, float T, float d) {
    DEPTH = d;
    gSeaStateTable.NSEAST = 0;
    set_row(1, 7, H, T);
    int ierr = 0;
    CNOD83(1, ierr);
    return ierr;
  }
};

TEST_F(Cnoidal, CompleteEllipticIntegrals) {
  struct Case { double m, K, E; } cases[] = {
      {0.1, 1.612441348720219, 1.530757636897763},
      {0.5, 1.854074677301372, 1.350643881047676},
      {0.9, 2.578092113348173, 1.104774732704073},
      {0.99, 3.695637362989875, 1.015993545025224},
      {0.999999, 8.294051463601062, 1.000003897026172},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.m);
    double K = 0, E = 0;
    int ik = -1, ie = -1;
    const double kp = std::sqrt(1 - c.m);
    ELLK(K, kp, ik);
    ELLE(E, kp, ie);
    EXPECT_EQ(ik, 0);
    EXPECT_EQ(ie, 0);
    EXPECT_NEAR(K, c.K, 1e-9 * c.K);
    EXPECT_NEAR(E, c.E, 1e-9 * c.E);
  }
  double K = 0, E = 0;
  int ier = 0;
  ELLK(K, 0.0, ier);  // m = 1: the large value
  EXPECT_EQ(K, gPrintControlBlock.largeReal);
  ELLE(E, 0.0, ier);
  EXPECT_EQ(E, 1.0);
  ELLK(K, 1.0, ier);  // m = 0 lies outside the range of the set-up
  EXPECT_EQ(ier, 1);
}

TEST_F(Cnoidal, JacobianEllipticFunctions) {
  struct Case { double u, m, sn, cn, dn; } cases[] = {
      {0.3, 0.5, 0.2934127331684554, 0.9559858618277871, 0.9782405041743612},
      {1.2, 0.9, 0.8451782688050348, 0.5344845123478551, 0.597583738521851},
      {2.0, 0.99, 0.9660546248497709, 0.2583378830260256, 0.2758098569455138},
      {-0.7, 0.3, -0.6323047763108645, 0.7747197363269297, 0.9381136396814302},
      {0.8, 1.6, 0.631286577043472, 0.7755496487296842, 0.6019664544072023},  // m > 1
      {0.9, 0.0, std::sin(0.9), std::cos(0.9), 1.0},
      {0.9, 1.0, std::tanh(0.9), 1 / std::cosh(0.9), 1 / std::cosh(0.9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "u " << c.u << " m " << c.m);
    double sn = 0, cn = 0, dn = 0;
    JACELL(sn, cn, dn, c.u, 1 - c.m);
    EXPECT_NEAR(sn, c.sn, 1e-9);
    EXPECT_NEAR(cn, c.cn, 1e-9);
    EXPECT_NEAR(dn, c.dn, 1e-9);
  }
}

// The functions of a point do not depend on the points asked before it: the
// same argument under another parameter, another argument under the same
// parameter, and the same pair twice give what a first call gives.
TEST_F(Cnoidal, JacobianEllipticFunctionsIndependentOfEarlierCalls) {
  const double us[] = {0.3, -1.1, 2.4};
  const double emcs[] = {0.5, 0.01, -0.6, 1e-12};
  double first[3][4][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) JACELL(first[i][j][0], first[i][j][1], first[i][j][2], us[i], emcs[j]);
  for (int pass = 0; pass < 2; ++pass)
    for (int j = 3; j >= 0; --j)
      for (int i = 2; i >= 0; --i) {
        SCOPED_TRACE(testing::Message() << "u " << us[i] << " emc " << emcs[j]);
        double sn = 0, cn = 0, dn = 0;
        JACELL(sn, cn, dn, us[i], emcs[j]);
        EXPECT_EQ(sn, first[i][j][0]);
        EXPECT_EQ(cn, first[i][j][1]);
        EXPECT_EQ(dn, first[i][j][2]);
      }
}

// The long-wave root of the dispersion relation and the wave it gives;
// crest plus trough is H.
TEST_F(Cnoidal, SetUpMatchesFirstOrderTheory) {
  struct Case { float H, T, d; double m, L, crest; } cases[] = {
      {3, 15, 10, 0.988685853, 152.3796558, 2.184669657},
      {3, 30, 10, 0.999996471, 323.1227567, 2.608540392},
      {3, 60, 10, 1.0 - 3.60401e-13, 662.4792199, 2.809064039},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.T);
    ASSERT_EQ(set_up(c.H, c.T, c.d), 0);
    const double m1 = gWaveTable.WACO(1, 3);
    EXPECT_NEAR(m1, 1 - c.m, 5e-4 * (1 - c.m));
    EXPECT_NEAR(gWaveTable.WACO(1, 1), c.L, 2e-5 * c.L);
    EXPECT_NEAR(gWaveTable.crestElevation(1), c.crest, 2e-5 * c.H);
    EXPECT_NEAR(gWaveTable.crestElevation(1) + gWaveTable.troughDepth(1), c.H, 1e-5 * c.H);
    EXPECT_FLOAT_EQ(gWaveTable.WACO(1, 2), gWaveTable.troughDepth(1));
    EXPECT_FLOAT_EQ(gWaveTable.WACO(1, 5), c.d - gWaveTable.troughDepth(1));
    select(1);
    EXPECT_NEAR(surface(0.0), gWaveTable.crestElevation(1), 1e-5);
    EXPECT_NEAR(surface(gWaveTable.WACO(1, 1) / 2), -gWaveTable.troughDepth(1), 1e-5);
  }
}

// As the period grows the crest climbs towards H above the trough and the
// crest region becomes the solitary wave H sech^2(sqrt(3 H / (4 d^3)) x)
// (Boussinesq; e.g. Dean and Dalrymple, Water Wave Mechanics, 11.5).
TEST_F(Cnoidal, LongWaveLimitIsTheSolitaryWave) {
  const float H = 2.0f, d = 10.0f;
  double previous = 0.0;
  for (float T : {20.0f, 40.0f, 80.0f, 160.0f}) {
    ASSERT_EQ(set_up(H, T, d), 0);
    EXPECT_GT(gWaveTable.crestElevation(1), previous);
    previous = gWaveTable.crestElevation(1);
  }
  EXPECT_GT(previous, 0.9 * H);
  const double A = gWaveTable.troughDepth(1);
  const double kappa = std::sqrt(3.0 * H / (4.0 * d * d * d));
  select(1);
  for (double x : {0.0, 10.0, 25.0, 50.0, 100.0}) {
    const double s = 1 / std::cosh(kappa * x);
    EXPECT_NEAR(surface(x) + A, H * s * s, 2e-3 * H) << x;
  }
}

// Kinematics of a long low wave, where first-order theory holds, against the
// exact steady wave: velocity under the crest at the crest and at the bed,
// under the trough; symmetric about the crest.
TEST_F(Cnoidal, KinematicsOfALongLowWave) {
  const float H = 0.5f, T = 20.0f, d = 10.0f;
  ASSERT_EQ(set_up(H, T, d), 0);
  const oracle::SteadyWave ex = oracle::solve_steady_wave(H, T, d, kG, 32);
  ASSERT_TRUE(ex.converged);
  EXPECT_NEAR(gWaveTable.WACO(1, 1), ex.L, 5e-3 * ex.L);
  select(1);
  const double L = gWaveTable.WACO(1, 1);
  const double crest = gWaveTable.crestElevation(1), trough = gWaveTable.troughDepth(1);
  const auto [uc, wc] = velocity(0.0, d + crest);
  EXPECT_NEAR(uc, ex.velocity(0.0, d + ex.crest).first, 0.03 * uc);
  EXPECT_NEAR(wc, 0.0, 1e-6);
  EXPECT_NEAR(gMemberGeometryBlock.WACC(1), 0.0, 1e-6);
  const double ub = velocity(0.0, 0.0).first;
  EXPECT_NEAR(ub, ex.velocity(0.0, 0.0).first, 0.03 * ub);
  const double ut = velocity(L / 2, d - trough).first;
  EXPECT_NEAR(ut, ex.velocity(ex.L / 2, d - ex.trough).first, 0.03 * std::fabs(ut));
  EXPECT_LT(ut, 0.0);
  // Above the crest: the surface point.
  EXPECT_FLOAT_EQ(velocity(0.0, d + 3 * H).first, uc);
  // Symmetric: u even, w odd about the crest.
  const auto [u1, w1] = velocity(0.1 * L, 8.0);
  const auto [u2, w2] = velocity(-0.1 * L, 8.0);
  EXPECT_NEAR(u1, u2, 1e-5);
  EXPECT_NEAR(w1, -w2, 1e-5);
}

// A deep-water wave has no cnoidal form: refused, the row unchanged.
TEST_F(Cnoidal, NoCnoidalWaveInDeepWater) {
  for (int col = 1; col <= 5; ++col) gWaveTable.WACO(1, col) = 10.0f * col;
  gWaveTable.crestElevation(1) = 1.5f;
  EXPECT_EQ(set_up(5.0f, 10.0f, 20.0f), -2);
  for (int col = 1; col <= 5; ++col) EXPECT_EQ(gWaveTable.WACO(1, col), 10.0f * col);
  EXPECT_EQ(gWaveTable.crestElevation(1), 1.5f);
  EXPECT_NE(listing().find(" *** ERROR RETURN FROM CNOD83\n     ERROR FLAG =   -2\n"
                           "     NO CNOIDAL WAVE EXISTS WITH THESE PROPERTIES\n"),
            std::string::npos);
}

// Waves whose Newton trial of the complementary modulus leaves (0, 1]:
// H 1.6858 m, T 6 s, d 10 m steps from 0.8721 to -1.0166, where the
// integrals have no meaning (the trial used to go on to a modulus that is
// not a number, on which the mean of the second integral never ended).
// Refused like the other waves without a cnoidal form, the row unchanged;
// the integrals refuse such moduli themselves.
TEST_F(Cnoidal, TrialModulusOutsideItsRangeIsRefused) {
  gWaveTable.WACO(1, 1) = 55.0f;
  for (float H : {1.6858f, 1.686f, 1.69f}) {
    SCOPED_TRACE(H);
    EXPECT_EQ(set_up(H, 6.0f, 10.0f), -2);
    EXPECT_EQ(gWaveTable.WACO(1, 1), 55.0f);
  }
  EXPECT_EQ(count(listing(), " *** ERROR RETURN FROM CNOD83\n     ERROR FLAG =   -2\n"
                             "     NO CNOIDAL WAVE EXISTS WITH THESE PROPERTIES\n"),
            3);
  for (double kp : {-0.5, -1.0166, std::nan(""), 1.0}) {
    double K = -1;
    int ik = 0;
    ELLK(K, kp, ik);
    EXPECT_EQ(ik, 1) << kp;
  }
  double E = -1;
  int ie = 0;
  ELLE(E, std::nan(""), ie);
  EXPECT_EQ(ie, 1);
}

// A deck with a cnoidal wave that exists and one that does not: the run
// ends, with the row of the first and the refusal of the second.
TEST(CnoidalRun, DeckWithAWaveWithoutCnoidalFormEnds) {
  haldutest::TempDir dir;
  haldutest::writeFile(dir.path() / "HALDU.INP",
                       haldutest::readFile(std::string(HALDU_TEST_DATA) + "/waves/cnoidal_no_wave.inp"));
  const haldutest::RunResult r = haldutest::runProgram(dir.path());
  EXPECT_NE(r.exitCode, 1) << r.err;
  const std::string lis = haldutest::readFile(dir.path() / "HALDU.LIS");
  EXPECT_NE(lis.find("    1  CNOIDAL     15.00              3.00     152.38"), std::string::npos) << lis;
  EXPECT_NE(lis.find(" *** ERROR RETURN FROM CNOD83\n     ERROR FLAG =   -2\n"
                     "     NO CNOIDAL WAVE EXISTS WITH THESE PROPERTIES\n"),
            std::string::npos);
  EXPECT_NE(lis.find("        WAVE INDEX  : IWAVE =     2\n"), std::string::npos);
  EXPECT_NE(lis.find(" P R O G R A M   A B O R T"), std::string::npos);
}

TEST_F(Cnoidal, RowOfTheWaveSetUp) {
  DEPTH = 10.0f;
  set_row(1, 7, 3.0f, 15.0f);
  int ierr = 0;
  SEAD83(ierr);
  EXPECT_EQ(ierr, 0);
  // The crest passes quickly: far less than half the period above still water.
  EXPECT_LT(gWaveTable.crestDuration(1), 0.4f * 15.0f);
  const std::string lis = listing();
  EXPECT_NE(lis.find("    1  CNOIDAL     15.00              3.00     152.38"), std::string::npos)
      << lis;
}

}  // namespace
