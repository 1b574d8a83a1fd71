// The large-cylinder diffraction program against the MacCamy and Fuchs
// (1954) closed form of the horizontal force per unit length on a vertical
// cylinder on the sea bed, per unit wave amplitude:
//   |f(z)| = 4 rho g cosh(k (z + d)) / (k cosh(k d) A(ka)),
//   A = sqrt(J1'(ka)^2 + Y1'(ka)^2), phase behind the slender-body inertia
//   force by delta = atan(J1'(ka) / Y1'(ka)),
// evaluated here with the standard library's Bessel functions.
#include "memberloads/wacyl.h"

#include <gtest/gtest.h>

#include <cmath>

#include "frame/page.h"
#include "platform/block.h"
#include "support/test_support.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRho = 1025, kG = 9.81, kT = 10, kD = 20;

double wave_number() {
  const double w = 2 * kPi / kT;
  double k = w * w / kG;
  for (int i = 0; i < 200; ++i) k = w * w / (kG * std::tanh(k * kD));
  return k;
}

struct Closed {
  double modulus, delta;
};
Closed closed_form(double D, double z) {
  const double k = wave_number(), ka = 0.5 * k * D;
  const double jd = 0.5 * (std::cyl_bessel_j(0, ka) - std::cyl_bessel_j(2, ka));
  const double yd = 0.5 * (std::cyl_neumann(0, ka) - std::cyl_neumann(2, ka));
  const double A = std::hypot(jd, yd);
  return {4 * kRho * kG * std::cosh(k * (z + kD)) / (k * std::cosh(k * kD) * A), std::atan(jd / yd)};
}

struct Force {
  double re, im;
  int ierr;
};
Force force(float D, float ZF, float T = static_cast<float>(kT)) {
  float fr = 0, fi = 0;
  int ierr = 0;
  WACYLS(1, 1.0f, T, static_cast<float>(kD), D, -static_cast<float>(kD), 0.0f, ZF, 0.0f,
         static_cast<float>(kRho), static_cast<float>(kG), 0, fr, fi, ierr);
  return {fr, fi, ierr};
}

// The moduli quoted with the task and the closed form, within 2e-4 (the
// program's degree constant 0.01745 costs about 1e-4); the phase against the
// slender-body inertia force (+90 degrees in the system's convention: the
// inertia force is largest a quarter period after the crest) is -delta.
TEST(LargeCylinder, MacCamyFuchsForce) {
  struct Case {
    float D, ZF;
    double quoted, phaseDeg;  // phaseDeg 0: not quoted
  } cases[] = {{5, 0, 20748.2, -0.76}, {10, 0, 84309.0, 0}, {10, -20, 53123.8, 0},
               {20, 0, 326199.3, -10.92}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "D " << c.D << " ZF " << c.ZF);
    const Force f = force(c.D, c.ZF);
    ASSERT_EQ(f.ierr, 0);
    const double mod = std::hypot(f.re, f.im);
    const Closed cf = closed_form(c.D, c.ZF);
    EXPECT_NEAR(cf.modulus, c.quoted, 0.06);  // quoted to 0.1 N/m
    EXPECT_NEAR(mod, c.quoted, 2e-4 * c.quoted);
    const double lag = std::atan2(f.im, f.re) * 180 / kPi - 90;
    EXPECT_NEAR(lag, -cf.delta * 180 / kPi, 0.02);
    if (c.phaseDeg != 0) EXPECT_NEAR(lag, c.phaseDeg, 0.01);
  }
}

// A slender cylinder: the Morison inertia force with CM 2, rho pi a^2 2
// times the particle acceleration amplitude omega^2 cosh(k(z+d)) / sinh(kd).
TEST(LargeCylinder, SlenderLimitIsMorisonInertia) {
  const double k = wave_number(), w = 2 * kPi / kT, a = 0.1;
  for (float z : {0.0f, -10.0f}) {
    const Force f = force(static_cast<float>(2 * a), z);
    const double morison = kRho * kPi * a * a * 2 * w * w * std::cosh(k * (z + kD)) / std::sinh(k * kD);
    EXPECT_NEAR(std::hypot(f.re, f.im), morison, 2e-4 * morison) << z;
    EXPECT_NEAR(f.im, morison, 2e-4 * morison);  // in phase with the acceleration
  }
}

// A period whose wave number does not converge: a failure with its line,
// no force and no tables left from the run before (they used to be
// integrated as they stood).
TEST(LargeCylinder, UnconvergedWaveNumberFails) {
  haldutest::UnitCapture out(77);
  gPrintControlBlock.printUnit = 77;
  ASSERT_EQ(force(10, 0).ierr, 0);
  const Force f = force(10, 0, INFINITY);
  EXPECT_EQ(f.ierr, -1);
  EXPECT_EQ(f.re, 0.0);
  EXPECT_EQ(f.im, 0.0);
  for (int j = 0; j < 19; ++j) {
    EXPECT_EQ(gCylinderDiffractionResults.pressureRe[j], 0.0f);
    EXPECT_EQ(gCylinderDiffractionResults.pressureIm[j], 0.0f);
  }
  gPrintControlBlock.printUnit = 0;
  EXPECT_NE(out.text().find(" *** WA503: NO CONVERGED WAVE NUMBER FOR THE PERIOD"), std::string::npos);
}

// Depth integrals of the profile: closed forms of cosh and cosh^2, the deep
// water exponential, and the overflow status; polar and rectangular forms.
TEST(LargeCylinder, DepthIntegralsAndPolarForms) {
  float F = 0, M = 0, arm = 0;
  int st = -1;
  CHINT(1, -20, 0, 20, 0.1f, F, M, arm, st);
  EXPECT_EQ(st, 1);
  EXPECT_NEAR(F, std::sinh(2.0) / (0.1 * std::cosh(2.0)), 1e-5);
  // First moment about the bottom: int z' cosh(k z') dz' / cosh(kd), z' 0..20.
  EXPECT_NEAR(M, (20 * std::sinh(2.0) / 0.1 - (std::cosh(2.0) - 1) / 0.01) / std::cosh(2.0), 1e-3);
  CHINT(2, -20, 0, 20, 0.1f, F, M, arm, st);
  EXPECT_NEAR(F, (std::sinh(4.0) / 0.4 + 10) / (std::cosh(2.0) * std::cosh(2.0)), 1e-4);
  CHINT(1, -50, 0, 0, 0.2f, F, M, arm, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(F, (1 - std::exp(-10.0)) / 0.2, 1e-5);
  CHINT(1, -400, 0, 400, 0.2f, F, M, arm, st);
  EXPECT_EQ(st, 2);
  EXPECT_EQ(F, 0.0f);
  float mod = 0, ph = 0, re = -3, im = 4;
  POLREC(1, mod, ph, re, im);
  EXPECT_FLOAT_EQ(mod, 5);
  EXPECT_FLOAT_EQ(ph, std::atan2(4.0f, -3.0f));
  re = im = 0;
  POLREC(2, mod, ph, re, im);
  EXPECT_NEAR(re, -3, 1e-5);
  EXPECT_NEAR(im, 4, 1e-5);
}

}  // namespace
