// NewWave: the crest, the time history at the crest position against the
// autocorrelation of the discretised spectrum (Tromans, Anaturk and
// Hagemeijer 1991: the NewWave is A r(tau) with r the normalised
// autocorrelation), the frozen profile, the JONSWAP period ratio against a
// quadrature of the spectrum, the level moments against a quadrature of
// S H^2, linear kinematics against the surface, delta stretching and the
// failures of the set-up.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "irregular_sea/spectra.h"
#include "waves/newwave.h"
#include "wave_theory_fixture.h"

namespace {

using namespace wavetest;

// A piecewise-linear user spectrum (angular frequency, ordinate): its
// re-tabulation onto the set-up's frequencies is exact, so the test knows
// S at every component.
constexpr float kUserW[] = {0.4f, 0.6f, 0.8f, 1.6f};
constexpr float kUserS[] = {0.0f, 2.0f, 3.0f, 0.0f};

double user_spectrum(double w) {
  for (int i = 0; i < 3; ++i)
    if (w <= kUserW[i + 1] + 1e-9)
      return kUserS[i] + (kUserS[i + 1] - kUserS[i]) * (w - kUserW[i]) / (kUserW[i + 1] - kUserW[i]);
  return 0.0;
}

// Wave number of linear waves, solved here in double precision.
double wave_number(double w, double d) {
  double k = w * w / kG;
  for (int i = 0; i < 100; ++i) k = w * w / (kG * std::tanh(k * d));
  return k;
}

class NewWave : public WaveTheory {
 protected:
  void SetUp() override {
    WaveTheory::SetUp();
    reset_newwave();
  }
  // The NEWW card pair: SPECTR, FREEZ, GAMMA, DS / A, DELTA, SALPHA (deg),
  // US, THETA (deg), OFFSET.
  void card(float spectr, float freez, float gamma, float dsA, float delta, float salpha = 0,
            float us = 0, float theta = 0, float offset = 0) {
    float* v = gNewWaveCardValues.values;
    const float vals[] = {spectr, freez, gamma, dsA, delta, salpha, us, theta, 0, 0, offset};
    for (int i = 0; i < 11; ++i) v[i] = vals[i];
    gCardCountBlock.nNEWWAVE = 1;
    if (spectr == 3) {
      gNewWaveCardValues.OMEG[1] = gNewWaveCardValues.DENS[1] = 4;
      for (int i = 0; i < 4; ++i) {
        gNewWaveCardValues.OMEG[2 + i] = kUserW[i];
        gNewWaveCardValues.DENS[2 + i] = kUserS[i];
      }
    }
  }
  int set_up(float A, float Tp, float d, int row = 1) {
    DEPTH = d;
    gWaveTable.NWAVE = std::max(gWaveTable.NWAVE, row);
    gWaveTable.WAVE(row, 1) = 8;
    gWaveTable.WAVE(row, 2) = A;
    gWaveTable.WAVE(row, 3) = Tp;
    int ierr = 0;
    EVAI83(row, ierr);
    select(1);
    return ierr;
  }
  double eta(float X, float t) {
    gCurrentMemberState.TIME = t;
    return surface(X);
  }
  // Along-heading and vertical velocity and acceleration at X, height z
  // above the sea bed, time t.
  std::vector<double> kin(float X, float z, float t) {
    gCurrentMemberState.TIME = t;
    const float P[3] = {X, 0.0f, z};
    int ierr = 0;
    WKIN84(P, ierr);
    EXPECT_EQ(ierr, 0);
    const auto& V = gMemberGeometryBlock.WVEL;
    const auto& Acc = gMemberGeometryBlock.WACC;
    return {V(1), V(3), Acc(1), Acc(3)};
  }
};

// The crest sits at OFFSET at time 0 with the amplitude A exactly; a phase
// shift of 180 degrees turns it into a trough. The row carries L, A and TZ.
TEST_F(NewWave, CrestAndRow) {
  for (float offset : {0.0f, 35.0f}) {
    card(1, 1, 1, 1, 0, 0, 0, 0, offset);
    ASSERT_EQ(set_up(7.5f, 12.0f, 80.0f), 0);
    EXPECT_EQ(eta(offset, 0.0f), 7.5f);
    EXPECT_EQ(gWaveTable.WACO(1, 4), 7.5f);
    EXPECT_EQ(gWaveTable.crestElevation(1), 7.5f);
    EXPECT_EQ(gWaveTable.WACO(1, 2), 0.0f);
    card(1, 1, 1, 1, 0, 0, 0, 180, offset);
    reset_newwave();
    ASSERT_EQ(set_up(7.5f, 12.0f, 80.0f), 0);
    EXPECT_NEAR(eta(offset, 0.0f), -7.5, 1e-5);
  }
  // Apparent length and celerity of the zero up-crossing period.
  const double Tz = gWaveTable.WAVE(1, 3);
  const double kz = wave_number(2 * kPi / Tz, 80.0);
  EXPECT_NEAR(gWaveTable.WACO(1, 1), 2 * kPi / kz, 1e-4 * 2 * kPi / kz);
  const std::string lis = listing();
  EXPECT_NE(lis.find("          NEWWAVE PARAMETERS :\n"
                     "             WAVE CREST AMPLITUDE    : A  = 7.50000000\n"),
            std::string::npos)
      << lis;
  EXPECT_NE(lis.find("             ZERO UPCROSSING PERIOD  : TZ ="), std::string::npos);
}

// Evolving profile at the crest position: eta(t) = A sum S dw cos(w t) /
// sum S dw, the autocorrelation of the discretised user spectrum; the
// frozen profile travels unchanged with the apparent celerity L / TZ.
TEST_F(NewWave, TimeHistoryIsTheAutocorrelation) {
  const float A = 4.0f, d = 60.0f;
  card(3, 1, 1, 1, 0);
  ASSERT_EQ(set_up(A, 10.0f, d), 0);
  std::vector<double> w(100), S(100);
  for (int i = 0; i < 100; ++i) {
    w[i] = kUserW[0] + i * (kUserW[3] - kUserW[0]) / 99.0;
    S[i] = user_spectrum(w[i]);
  }
  for (float t : {0.0f, 1.7f, 4.0f, 9.3f, 25.0f, 60.0f}) {
    double num = 0, den = 0;
    for (int i = 0; i < 100; ++i) {
      num += S[i] * std::cos(w[i] * t);
      den += S[i];
    }
    EXPECT_NEAR(eta(0.0f, t), A * num / den, 2e-5 * A) << t;
  }
  // The row's period is the zero up-crossing period of the spectrum,
  // 2 pi sqrt(m0 / m2) by the trapezoidal rule.
  double m0 = 0, m2 = 0;
  for (int i = 1; i < 100; ++i) {
    const double h = w[i] - w[i - 1];
    m0 += 0.5 * h * (S[i] + S[i - 1]);
    m2 += 0.5 * h * (w[i] * w[i] * S[i] + w[i - 1] * w[i - 1] * S[i - 1]);
  }
  EXPECT_NEAR(gWaveTable.WAVE(1, 3), 2 * kPi * std::sqrt(m0 / m2), 1e-5 * 2 * kPi * std::sqrt(m0 / m2));

  card(3, 0, 1, 1, 0);
  reset_newwave();
  ASSERT_EQ(set_up(A, 10.0f, d), 0);
  const double C = gWaveTable.WACO(1, 1) / gWaveTable.WAVE(1, 3);
  for (float t : {3.0f, 11.0f}) {
    for (float X : {0.0f, 40.0f, -25.0f})
      EXPECT_NEAR(eta(X, t), eta(static_cast<float>(X - C * t), 0.0f), 2e-5 * A) << X << " " << t;
  }
}

// Tp / Tz of the JONSWAP spectrum (peak widths 0.07 and 0.09), from the
// set-up's period of the row: the listed values, and the ratio of the
// spectrum itself by a quadrature of m0 and m2 here (Simpson in u = wp / w
// over (0, 10], Hasselmann et al. 1973 form).
TEST_F(NewWave, JonswapPeriodRatio) {
  struct Case { float gamma; double listed; } cases[] = {
      {1.0f, 1.40771}, {2.0f, 1.33969}, {3.3f, 1.28631}, {5.0f, 1.24181}};
  for (const Case& c : cases) {
    card(2, 1, c.gamma, 1, 0);
    reset_newwave();
    ASSERT_EQ(set_up(6.0f, 12.0f, 200.0f), 0);
    const double ratio = 12.0 / gWaveTable.WAVE(1, 3);
    EXPECT_NEAR(ratio, c.listed, 1e-5 * c.listed) << c.gamma;
    auto f = [&](double u, int n) {
      const double x = 1 / u, s = x <= 1 ? 0.07 : 0.09;
      return std::pow(u, 3 - n) * std::exp(-1.25 * std::pow(u, 4)) *
             std::pow(c.gamma, std::exp(-(x - 1) * (x - 1) / (2 * s * s)));
    };
    double m[2];
    for (int j = 0; j < 2; ++j) {
      const int N = 20000;
      const double a = 1e-9, b = 10.0, h = (b - a) / N;
      double sum = f(a, 2 * j) + f(b, 2 * j);
      for (int i = 1; i < N; ++i) sum += (i % 2 ? 4 : 2) * f(a + i * h, 2 * j);
      m[j] = sum * h / 3;
    }
    EXPECT_NEAR(ratio, std::sqrt(m[1] / m[0]), 5e-5 * ratio) << c.gamma;
  }
}

// m0 and m2 of the displacement spectrum S(w) H(w, Z)^2 at the levels,
// H = cosh(k (d + Z)) / sinh(k d), by the trapezoidal rule here.
TEST_F(NewWave, LevelMoments) {
  const float d = 40.0f;
  card(3, 1, 1, 1, 0);
  ASSERT_EQ(set_up(3.0f, 10.0f, d), 0);
  const auto& M = gNewWaveLevelMoments.ZM;
  for (int j : {1, 26, 51, 90, 101}) {
    const double Z = -(101 - j) * d / 100.0;
    EXPECT_FLOAT_EQ(M(j, 1), static_cast<float>(Z));
    double m0 = 0, m2 = 0, prev0 = 0, prev2 = 0;
    for (int i = 0; i < 100; ++i) {
      const double w = kUserW[0] + i * (kUserW[3] - kUserW[0]) / 99.0;
      const double k = wave_number(w, d);
      const double H = std::cosh(k * (d + Z)) / std::sinh(k * d);
      const double q0 = user_spectrum(w) * H * H, q2 = w * w * q0;
      if (i > 0) {
        const double h = (kUserW[3] - kUserW[0]) / 99.0;
        m0 += 0.5 * h * (q0 + prev0);
        m2 += 0.5 * h * (q2 + prev2);
      }
      prev0 = q0;
      prev2 = q2;
    }
    EXPECT_NEAR(M(j, 2), m0, 1e-4 * m0) << j;
    EXPECT_NEAR(M(j, 4), m2, 1e-4 * m2) << j;
  }
}

// Linear kinematics: at the still-water level the vertical velocity is the
// rate of rise of the surface, and the accelerations are the time
// derivatives of the velocities (central differences of the routines' own
// values; DELTA 1, so nothing is stretched).
TEST_F(NewWave, KinematicsAreTimeDerivatives) {
  const float d = 30.0f;
  card(1, 1, 1, 1, 1);
  ASSERT_EQ(set_up(5.0f, 9.0f, d), 0);
  const float h = 1e-2f;
  for (float X : {0.0f, 13.0f}) {
    for (float t : {0.8f, 3.1f}) {
      SCOPED_TRACE(testing::Message() << "X " << X << " t " << t);
      const auto k0 = kin(X, d, t);
      EXPECT_NEAR(k0[1], (eta(X, t + h) - eta(X, t - h)) / (2 * h), 2e-3);
      for (float z : {d, d - 12.0f}) {
        const auto c = kin(X, z, t), p = kin(X, z, t + h), m = kin(X, z, t - h);
        EXPECT_NEAR(c[2], (p[0] - m[0]) / (2 * h), 2e-3);
        EXPECT_NEAR(c[3], (p[1] - m[1]) / (2 * h), 2e-3);
      }
    }
  }
}

// Delta stretching: DELTA 1 leaves the level as it is whatever DS; below
// -DS, and under a trough, nothing is stretched; with DELTA 0 the crest
// surface gets the kinematics of the still-water level.
TEST_F(NewWave, DeltaStretching) {
  const float d = 50.0f, A = 6.0f;
  auto at = [&](float dsA, float delta, float theta, float z) {
    card(1, 1, 1, dsA, delta, 0, 0, theta);
    reset_newwave();
    EXPECT_EQ(set_up(A, 11.0f, d), 0);
    return kin(0.0f, z, 0.0f);
  };
  EXPECT_EQ(at(0.5f, 1, 0, d + 3.0f), at(3.0f, 1, 0, d + 3.0f));
  EXPECT_EQ(at(1.0f, 0, 0, d - 10.0f), at(1.0f, 1, 0, d - 10.0f));  // below -DS = -6
  EXPECT_EQ(at(1.0f, 0, 180, d - 2.0f), at(1.0f, 1, 180, d - 2.0f));  // under the trough
  const auto crest = at(1.0f, 0, 0, d + A), still = at(1.0f, 1, 0, d);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(crest[i], still[i], 1e-5 * (1 + std::fabs(still[i])));
  EXPECT_NE(at(1.0f, 0.3f, 0, d - 3.0f), at(1.0f, 1, 0, d - 3.0f));  // stretched
}

// In deep water (every k d above 10) a point above the still-water level
// gets 1 + k zs, so the crest velocity grows linearly with height there.
TEST_F(NewWave, DeepWaterAboveStillWaterIsLinear) {
  const float d = 1000.0f;
  card(1, 1, 1, 1, 1);
  ASSERT_EQ(set_up(8.0f, 10.0f, d), 0);
  const double u0 = kin(0.0f, d, 0.0f)[0], u1 = kin(0.0f, d + 2.0f, 0.0f)[0],
               u2 = kin(0.0f, d + 4.0f, 0.0f)[0];
  EXPECT_GT(u1, u0);
  EXPECT_NEAR(u2 - u1, u1 - u0, 1e-5 * u0);
}

// Failures: row 2, no NEWW card, spectrum type 4, an opposing current that
// blocks the higher components (the wave numbers of the current are
// tested: no wave of those frequencies exists), and the component count
// limit of the table.
TEST_F(NewWave, Failures) {
  struct Case {
    int row;
    bool withCard;
    float spectr, us;
    int ierr;
    const char* cause;
  } cases[] = {
      {2, true, 1, 0, -2, "     ONLY ONE WAVE MAY BE SPECIFIED WHEN THIS WAVE THEORY IS USED"},
      {1, false, 1, 0, -3,
       "     THE CARD TYPE NEWWAVE MUST BE GIVEN IN THE INPUT DECK WHEN THE NEWWAVE THEORY IS USED"},
      {1, true, 4, 0, -1, "     ERROR CALCULATING WAVE PARAMETERS"},
      {1, true, 1, -3.0f, -1, "     ERROR CALCULATING WAVE PARAMETERS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    delete capture;
    capture = new haldutest::UnitCapture(kListingUnit);
    reset_load_tables();
    reset_block(gCardCountBlock);
    if (c.withCard) card(c.spectr, 1, 1, 1, 0, 0, c.us);
    gWaveTable.WACO(c.row, 1) = 55.0f;
    EXPECT_EQ(set_up(3.0f, 10.0f, 100.0f, c.row), c.ierr);
    EXPECT_EQ(gWaveTable.WACO(c.row, 1), 55.0f);
    const std::string lis = listing();
    EXPECT_NE(lis.find(std::string(" *** ERROR RETURN FROM EVAI83\n     ERROR FLAG =") +
                       (c.ierr == -1 ? "   -1" : c.ierr == -2 ? "   -2" : "   -3") + "\n\n" + c.cause + "\n\n"),
              std::string::npos)
        << lis;
  }

  // 201 components are accepted, 202 refused with nothing kept; the point
  // routines then find no spectrum.
  delete capture;
  capture = new haldutest::UnitCapture(kListingUnit);
  for (int nf : {201, 202}) {
    int freez = 1, ierr = 0;
    float ds = 3, delta = 0, tz = 0, L = 0, e = 0, vx = 0, ax = 0, vz = 0, az = 0;
    EVAKIN(1, 0, 1, freez, 0, 9.81f, 3.0f, 10.0f, 1.0f, 0.0f, 0.0f, 100.0f, 0.0f, ds, delta, nf, 0.035f,
           0.35f, 0, 0, 0, 0, 0, nullptr, nullptr, tz, L, e, vx, ax, vz, az, ierr);
    EXPECT_EQ(ierr, nf == 201 ? 0 : -1) << nf;
    EXPECT_EQ(gNewWaveComponents.NF, nf == 201 ? 201 : 0);
  }
  gMemberLoopControl.IW = 1;
  gMemberLoopControl.IWTHE = 8;
  gCurrentMemberState.H = 3.0f;
  const float P[3] = {0, 0, 100};
  float zw = 0;
  int ierr = 0;
  WSUR84(P, zw, ierr);
  EXPECT_EQ(ierr, -1);
  const std::string lis = listing();
  EXPECT_NE(lis.find(" NF IS GREATER THAN MAXFP IN EVAKIN\n"), std::string::npos);
  EXPECT_NE(lis.find(" INTEGRAL OF WAVE SPECTRUM IS ZERO\n RMZERO="), std::string::npos);
  EXPECT_NE(lis.find(" *** ERROR RETURN FROM WSUR84\n     ERROR FLAG =     -1\n"), std::string::npos)
      << lis;
}

// In the wave set-up: the NewWave row with its label, period TZ and crest,
// and the set-up's trace lines.
TEST_F(NewWave, RowOfTheWaveSetUp) {
  gPrintControlBlock.traceLevel = 6;
  card(2, 1, 3.3f, 1, 0);
  DEPTH = 100.0f;
  set_row(1, 8, 8.0f, 13.0f);
  int ierr = 0;
  SEAD83(ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_NEAR(gWaveTable.WAVE(1, 3), 13.0 / 1.28631, 1e-4);
  const std::string lis = listing();
  EXPECT_NE(lis.find("    1  NEWWAVE  "), std::string::npos) << lis;
  EXPECT_NE(lis.find("108.00"), std::string::npos) << lis;  // crest above the sea bed
  EXPECT_NE(lis.find(" ENTERING SUBROUTINE EVAI83\n    WITH INPUT PARAMETER:\n    IWAVE=    1\n"),
            std::string::npos);
  EXPECT_NE(lis.find("    WITH OUTPUT PARAMETER:\n    IERR=   0\n LEAVING SUBROUTINE EVAI83\n"),
            std::string::npos);
}

}  // namespace
