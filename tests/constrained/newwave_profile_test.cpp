// NewWave spectrum table and profile of the constrained wave: the crest and
// slope shapes on hand-filled component tables, linear (Airy) kinematics
// of one component, delta stretching, and the table of a Pierson-Moskowitz
// sea against the spectrum's closed-form band integrals.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "constrained/constrained_services.h"
#include "constrained/newwave_profile.h"
#include "constrained_fixture.h"
#include "waves/wave_services.h"

namespace {

using cwtest::ConstrainedTest;
using cwtest::kPi;
using cwtest::set_grid;

constexpr double kG = 9.81;

// Wave number of the linear dispersion relation w^2 = g k tanh(k d).
double dispersion(double w, double d) {
  double k = w * w / kG;
  for (int i = 0; i < 100; ++i) {
    const double f = kG * k * std::tanh(k * d) - w * w;
    const double df = kG * std::tanh(k * d) + kG * k * d / (std::cosh(k * d) * std::cosh(k * d));
    k -= f / df;
  }
  return k;
}

// Outputs of one profile evaluation over the module's grid.
struct Profile {
  std::vector<float> eta, R, S, kin, kin2, skin;
  float Tz = 0.0f, L = 0.0f;
  int status = 99;
  explicit Profile(std::size_t n) : eta(n), R(n), S(n), kin(4 * n), kin2(4 * n), skin(4 * n) {}
  float k(int column, int i) const { return kin[static_cast<std::size_t>(column - 1) * eta.size() + i - 1]; }
};

Profile profile(int kind, float A, float peak, float depth, float x, float Z, int print = 0) {
  const ConstrainedWaveModule& m = gConstrainedWaveModule;
  Profile p(m.timeGrid.size());
  NewWaveProfile(print, kind, A, peak, 1.0f, depth, 0.54f, 0.3f, x, m.timeGrid.data(),
                 static_cast<int>(m.timeGrid.size()), 10.0f, Z, p.Tz, p.L, p.eta.data(), p.kin.data(), p.R.data(),
                 p.S.data(), p.kin2.data(), p.skin.data(), p.status);
  return p;
}

class NewWaveShapes : public ConstrainedTest {
 protected:
  void SetUp() override {
    ConstrainedTest::SetUp();
    set_grid(64, 0.25f);  // 0 .. 16 s, peak at 8 s = index 33
    ConstrainedWaveModule& m = gConstrainedWaveModule;
    const float f[3] = {0.08f, 0.1f, 0.13f}, c[3] = {0.2f, 0.5f, 0.3f};
    m.componentCount = 3;
    for (int j = 1; j <= 3; ++j) {
      m.componentFrequency(j) = f[j - 1];
      m.componentVariance(j) = c[j - 1];
      const double w = 2 * kPi * f[j - 1];
      m.componentWaveNumber(j) = static_cast<float>(w * w / kG);
    }
    m.spectrumCelerity = 14.0f;
    m.spectrumPeriod = 9.5f;
    m.spectrumWaveLength = 140.9f;
    m.kinematicsFactor = 1.0f;
  }
};

TEST_F(NewWaveShapes, CrestAndSlopeShapesAtThePeakForBothKinds) {
  const float A = 2.5f, dt = 0.25f;
  for (int kind : {1, 0}) {
    SCOPED_TRACE(kind);
    const Profile p = profile(kind, A, 8.0f, 100.0f, 10.0f, 0.0f);
    ASSERT_EQ(p.status, 0);
    EXPECT_EQ(p.Tz, 9.5f);
    EXPECT_EQ(p.L, 140.9f);
    EXPECT_NEAR(p.eta[32], A, 1e-6f);
    EXPECT_NEAR(p.R[32], 1.0f, 1e-7f);
    EXPECT_NEAR(p.S[32], 0.0f, 1e-7f);
    // dS/dt = A at the peak; the central difference is low by about
    // A sum(c W^4) / sum(c W^2) dt^2 / 6, W the frequency the shape moves with.
    const ConstrainedWaveModule& m = gConstrainedWaveModule;
    double c2 = 0, c4 = 0;
    for (int j = 1; j <= 3; ++j) {
      const double W = kind ? 2 * kPi * m.componentFrequency(j) : m.spectrumCelerity * m.componentWaveNumber(j);
      c2 += m.componentVariance(j) * W * W;
      c4 += m.componentVariance(j) * W * W * W * W;
    }
    const double slope = (p.S[33] - p.S[31]) / (2 * dt);
    EXPECT_NEAR(slope, A * (1 - c4 / c2 * dt * dt / 6), 1e-3 * A * c4 / c2 * dt * dt);
  }
}

TEST_F(NewWaveShapes, EvolvingShapeIsTheAutocorrelationAndFrozenShapeTravels) {
  const ConstrainedWaveModule& m = gConstrainedWaveModule;
  const Profile evolving = profile(1, 1.0f, 8.0f, 100.0f, 10.0f, 0.0f);
  for (int i = 1; i <= 65; i += 4) {
    const double tau = 0.25 * (i - 1) - 8.0;
    double sum = 0, total = 0;
    for (int j = 1; j <= 3; ++j) {
      sum += m.componentVariance(j) * std::cos(2 * kPi * m.componentFrequency(j) * tau);
      total += m.componentVariance(j);
    }
    EXPECT_NEAR(evolving.R[static_cast<std::size_t>(i - 1)], sum / total, 2e-6) << i;
  }
  // Frozen: R(X, tau) = R(X - c tau, 0), X measured from the crest at 10 m.
  const Profile frozen = profile(0, 1.0f, 8.0f, 100.0f, 40.0f, 0.0f);
  for (int i : {5, 20, 41, 60}) {
    const float tau = 0.25f * static_cast<float>(i - 1) - 8.0f;
    const Profile moved = profile(0, 1.0f, 8.0f, 100.0f, 40.0f - m.spectrumCelerity * tau, 0.0f);
    EXPECT_NEAR(frozen.R[static_cast<std::size_t>(i - 1)], moved.R[32], 2e-6) << i;
  }
}

TEST_F(NewWaveShapes, KinematicsOnlyWhenWanted) {
  const Profile without = profile(1, 2.0f, 8.0f, 100.0f, 10.0f, -3.0f);
  for (float v : without.kin) EXPECT_EQ(v, 0.0f);
  for (float v : without.kin2) EXPECT_EQ(v, 0.0f);
  for (float v : without.skin) EXPECT_EQ(v, 0.0f);
  gConstrainedWaveModule.kinematicsWanted = true;
  const Profile with = profile(1, 2.0f, 8.0f, 100.0f, 10.0f, -3.0f);
  EXPECT_EQ(with.eta, without.eta);
  EXPECT_EQ(with.S, without.S);
  EXPECT_EQ(with.kin, with.kin2);
  EXPECT_GT(with.k(1, 33), 0.0f);
}

// One component of frequency 0.1 Hz in 30 m: linear wave theory.
class NewWaveOneComponent : public ConstrainedTest {
 protected:
  void SetUp() override {
    ConstrainedTest::SetUp();
    set_grid(64, 0.25f);
    ConstrainedWaveModule& m = gConstrainedWaveModule;
    m.componentCount = 1;
    m.componentFrequency(1) = 0.1f;
    m.componentVariance(1) = 0.7f;
    k_ = dispersion(2 * kPi * 0.1, kDepth);
    m.componentWaveNumber(1) = static_cast<float>(k_);
    m.kinematicsFactor = 1.0f;
    m.kinematicsWanted = true;
  }
  static constexpr float kDepth = 30.0f;
  double k_ = 0;
};

TEST_F(NewWaveOneComponent, AiryVelocitiesBelowTheStretchedLevel) {
  // Dean and Dalrymple, Water Wave Mechanics, ch. 4: for eta = a cos(kx - wt)
  // u = a w cosh(k(d+z))/sinh(kd) cos, w = a w sinh(k(d+z))/sinh(kd) sin,
  // and the accelerations a w^2 (...) sin and -a w^2 (...) cos.
  const double a = 1.5, w = 2 * kPi * 0.1, z = -5.0, d = kDepth;
  ASSERT_LE(k_ * d, 10.0);
  const double Fc = std::cosh(k_ * (d + z)) / std::sinh(k_ * d), Fs = std::sinh(k_ * (d + z)) / std::sinh(k_ * d);
  const Profile p = profile(1, static_cast<float>(a), 8.0f, kDepth, 10.0f, static_cast<float>(z));
  ASSERT_EQ(p.status, 0);
  // Crest (index 33): horizontal velocity and vertical acceleration extreme.
  EXPECT_NEAR(p.k(1, 33), a * w * Fc, 1e-5);
  EXPECT_NEAR(p.k(2, 33), 0.0, 1e-5);
  EXPECT_NEAR(p.k(3, 33), 0.0, 1e-5);
  EXPECT_NEAR(p.k(4, 33), -a * w * w * Fs, 1e-5);
  // A quarter period earlier (kx - wt = pi/2): vertical velocity at its top.
  EXPECT_NEAR(p.eta[22], 0.0, 1e-5);
  EXPECT_NEAR(p.k(1, 23), 0.0, 1e-5);
  EXPECT_NEAR(p.k(2, 23), a * w * Fs, 1e-5);
  EXPECT_NEAR(p.k(3, 23), a * w * w * Fc, 1e-5);
  // The slope shape's kinematics are those of the time derivative scaled by 1/W.
  EXPECT_NEAR(p.skin[22], -a * w * w * Fc / (w * w), 1e-5);
}

TEST_F(NewWaveOneComponent, CrestStretchesTheStillWaterLevel) {
  // Crest 1 m, DS 0.54, DELTA 0.3: z = 0 moves to 0.54 (0.3 + 0.54)/1.54 - 0.54.
  const double zs = 0.54 * (0.3 + 0.54) / (1 + 0.54) - 0.54, w = 2 * kPi * 0.1, d = kDepth;
  EXPECT_NEAR(zs, -0.245, 5e-4);
  const Profile p = profile(1, 1.0f, 8.0f, kDepth, 10.0f, 0.0f, 1);
  EXPECT_NEAR(p.k(1, 33), w * std::cosh(k_ * (d + zs)) / std::sinh(k_ * d), 1e-5);
  // Below -DS nothing is stretched: z = -0.6 keeps its own factor.
  const Profile deep = profile(1, 1.0f, 8.0f, kDepth, 10.0f, -0.6f);
  EXPECT_NEAR(deep.k(1, 33), w * std::cosh(k_ * (d - 0.6)) / std::sinh(k_ * d), 1e-5);
  // Under a trough (eta <= 0) the level stays; above still water the
  // factors are extrapolated linearly: coth(kd) + k z.
  const Profile above = profile(1, -0.1f, 8.0f, kDepth, 10.0f, 0.3f);
  EXPECT_NEAR(above.k(1, 33), -0.1 * w * (1 / std::tanh(k_ * d) + k_ * 0.3), 1e-6);
  EXPECT_TRUE(has_line(listing(), " VAR2="));
}

// Pierson-Moskowitz sea, Tz 10 s, crest amplitude 1 m in deep water.
class NewWaveSpectrum : public ConstrainedTest {
 protected:
  void SetUp() override {
    ConstrainedTest::SetUp();
    gConstrainedWaveModule.spectrumTz = 10.0f;
    Tp_ = 10.0f / 0.70710677f;
  }
  int table(int type, int NF, float depth = 2000.0f) {
    int status = 99;
    EVAKIN_CONSTRAINED_SPECTRUM(type, 0, 9.81f, 1.0f, Tp_, 3.3f, 0.0f, depth, 0.0f, NF, 0.35f / Tp_, 3.5f / Tp_,
                                0.0f, 0.0f, 0.0f, status);
    return status;
  }
  float Tp_ = 0.0f;
};

TEST_F(NewWaveSpectrum, PiersonMoskowitzTableAgainstItsBandIntegrals) {
  ASSERT_EQ(table(1, 100), 0);
  const ConstrainedWaveModule& m = gConstrainedWaveModule;
  EXPECT_EQ(m.componentCount, 100);
  EXPECT_EQ(m.kinematicsFactor, 1.0f);
  // Most probable largest crest of 10800/Tz waves: Hs = 2 A / sqrt(ln(10800/Tz)/2).
  const double Hs = 2.0 / std::sqrt(std::log(1080.0) / 2);
  EXPECT_NEAR(Hs, 1.0702, 1e-4);
  // The spectrum of the table: S = (5/16) Hs^2 wp^4 w^-5 exp(-1.25 (wp/w)^4),
  // wp = 4.4610615/Tz. Band integrals over x = w/wp from x1 to x2, y = 1.25 x^-4:
  //   m0 = Hs^2/16 [exp(-y2) - exp(-y1)],
  //   m2 = (5/16) Hs^2 wp^2 sqrt(pi)/(4 sqrt(1.25)) [erf(sqrt(y1)) - erf(sqrt(y2))].
  const double wp = 4.4610615 / 10.0, w1 = 2 * kPi * 0.35 / Tp_, w2 = 2 * kPi * 3.5 / Tp_;
  const double y1 = 1.25 * std::pow(wp / w1, 4), y2 = 1.25 * std::pow(wp / w2, 4);
  const double m0 = Hs * Hs / 16 * (std::exp(-y2) - std::exp(-y1));
  const double m2 = 5.0 / 16 * Hs * Hs * wp * wp * std::sqrt(kPi) / (4 * std::sqrt(1.25)) *
                    (std::erf(std::sqrt(y1)) - std::erf(std::sqrt(y2)));
  EXPECT_NEAR(m0 / (Hs * Hs / 16), 0.9916, 1e-3);  // the band holds all but 0.8 %
  double variance = 0;
  for (int j = 1; j <= 100; ++j) variance += m.componentVariance(j);
  EXPECT_NEAR(variance / m0, 1.0, 5e-3);
  // Row 101 is the still-water level, where in deep water the transfer is 1.
  const NewWaveLevelMoments& levels = gNewWaveLevelMoments;
  EXPECT_EQ(levels.ZM(1, 1), -2000.0f);
  EXPECT_EQ(levels.ZM(101, 1), 0.0f);
  EXPECT_NEAR(levels.ZM(101, 2) / m0, 1.0, 5e-3);
  EXPECT_NEAR(levels.ZM(101, 4) / m2, 1.0, 5e-3);
  EXPECT_LT(levels.ZM(51, 2), 1e-6f * levels.ZM(101, 2));  // 1000 m down nothing moves
  // Deep-water length of the Tz wave: g T^2 / (2 pi) = 156.13 m.
  EXPECT_EQ(m.spectrumPeriod, 10.0f);
  EXPECT_NEAR(m.spectrumWaveLength, 156.13f, 0.05f);
  EXPECT_NEAR(m.spectrumCelerity, 15.613f, 0.005f);
}

TEST_F(NewWaveSpectrum, ComponentCountLimitAndSpectrumWithoutVariance) {
  EXPECT_EQ(table(1, 201), 0);
  EXPECT_EQ(table(1, 202), -1);
  EXPECT_EQ(gConstrainedWaveModule.componentCount, 201);  // the table is kept
  const auto l = listing();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0], " NF IS GREATER THAN MAXFP IN     EVAKIN_CONSTRAINED_SPECTRUM");
  EXPECT_EQ(table(4, 100), -1);  // no such spectrum

  // Type 3: no densities, so the profile has no variance to scale by.
  ASSERT_EQ(table(3, 100), 0);
  set_grid(16, 0.5f);
  const Profile p = profile(1, 1.0f, 4.0f, 2000.0f, 10.0f, 0.0f);
  EXPECT_EQ(p.status, -1);
  for (float v : p.eta) EXPECT_EQ(v, 0.0f);
  for (float v : p.R) EXPECT_EQ(v, 0.0f);
  const auto l2 = listing();
  ASSERT_EQ(l2.size(), 3u);
  EXPECT_EQ(l2[1], " INTEGRAL OF WAVE SPECTRUM IS ZERO");
  EXPECT_EQ(l2[2].rfind("  VAR2=", 0), 0u);  // list-directed: a blank, then the text
}

}  // namespace
