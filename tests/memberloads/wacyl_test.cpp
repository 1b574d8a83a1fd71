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
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "frame/page.h"
#include "platform/block.h"
#include "waves/linear_dispersion.h"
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
    if (c.phaseDeg != 0) { EXPECT_NEAR(lag, c.phaseDeg, 0.01); }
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
  // Deep water far below the surface only underflows; above it the
  // exponential overflows.
  CHINT(1, -400, 0, 400, 0.2f, F, M, arm, st);
  EXPECT_EQ(st, 0);
  EXPECT_NEAR(F, 5.0, 1e-5);
  CHINT(1, -10, 200, 400, 0.2f, F, M, arm, st);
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

CylinderDiffractionInput run_input(float RAD, float HC, float WH = 2.0f) {
  CylinderDiffractionInput in;
  in.DEPTH = static_cast<float>(kD);
  in.RAD = RAD;
  in.HC = HC;
  in.Z1 = -static_cast<float>(kD);
  in.Z2 = in.Z1 + HC;
  in.WH = WH;
  in.PERMIN = static_cast<float>(kT);
  in.PZ = in.Z1;
  in.RHO = static_cast<float>(kRho);
  in.GRAV = static_cast<float>(kG);
  return in;
}

// A submerged cylinder whose top lies just above the bed barely disturbs
// the wave: no scattered wave, and the pressure on its top plane is the
// incident bed pressure, whose force on a disc of radius a is
// 0.5 H 2 pi a J1(ka) / (k cosh kd) per unit rho g (the disc integral of
// J0, Abramowitz and Stegun 11.3.20). The inner field matches the outer one
// at the wall.
TEST(LargeCylinder, SubmergedCylinderOfNoHeightScattersNothing) {
  const double k = wave_number(), a = 5;
  int ierr = 0;
  WA503(run_input(static_cast<float>(a), 0.001f), ierr);
  ASSERT_EQ(ierr, 0);
  const CylinderDiffractionResults& r = gCylinderDiffractionResults;
  const double disc = 0.5 * 2 * 2 * kPi * a * std::cyl_bessel_j(1, k * a) / (k * std::cosh(k * kD));
  // Froude-Krylov force in phase with the incident elevation at the axis
  // (the crest: the program's imaginary part).
  EXPECT_NEAR(r.VFIM, disc, 2e-3 * disc);
  EXPECT_NEAR(r.VFRE, 0.0, 2e-3 * disc);
  // The wall pressure is the incident one: at the flank that of the axis...
  const double inc = 1 / std::cosh(k * kD);
  EXPECT_NEAR(r.pressureIm[9], inc, 2e-3 * inc);
  EXPECT_NEAR(r.pressureRe[9], 0.0, 2e-3 * inc);
  // ...and the coefficients themselves.
  float BES[2][21][2] = {};
  const float ka[2] = {static_cast<float>(k * a), static_cast<float>(k * a)};
  BES503(10, 2, ka, BES);
  for (int n = 0; n < 5; ++n) {
    float cr = 0, ci = 0, dr = 0, di = 0;
    DIFCOF(n, cr, ci, dr, di, static_cast<float>(k * kD), static_cast<float>(k * kD), 0, BES);
    EXPECT_NEAR(std::hypot(cr, ci), 0.0, 1e-5) << n;
    EXPECT_NEAR(std::hypot(dr, di), n == 0 ? 1.0 : 2.0, 1e-5) << n;  // epsilon_n i^n
  }
}

// A taller submerged cylinder: the scattered wave of each order keeps the
// incident energy (|1 - 2 C_n / (epsilon_n i^n)| = 1, as with the
// surface-piercing cylinder), and the horizontal force lies between none
// and the surface-piercing cylinder's.
TEST(LargeCylinder, SubmergedCylinderLiesBetweenTheLimits) {
  const float a = 5;
  int ierr = 0;
  WA503(run_input(a, 20.0f), ierr);  // surface-piercing
  const double full = std::hypot(gCylinderDiffractionResults.HORFRE, gCylinderDiffractionResults.HORFIM) / 20;
  WA503(run_input(a, 14.0f), ierr);  // top 6 m below the surface
  ASSERT_EQ(ierr, 0);
  const CylinderDiffractionResults& r = gCylinderDiffractionResults;
  const double part = std::hypot(r.HORFRE, r.HORFIM) / 14;
  EXPECT_GT(part, 0.3 * full);
  EXPECT_LT(part, full);
  EXPECT_NE(r.VFIM, 0.0f);
  const double k = wave_number();
  float BES[2][21][2] = {};
  float kin = 0;
  int nit = 0;
  WK503(static_cast<float>(2 * kPi / kT), kin, static_cast<float>(kG), 6.0f, 0.0f, nit);
  const float ka[2] = {static_cast<float>(k * a), kin * a};
  BES503(10, 2, ka, BES);
  for (int n = 0; n < 5; ++n) {
    float cr = 0, ci = 0, dr = 0, di = 0;
    DIFCOF(n, cr, ci, dr, di, static_cast<float>(k * kD), 6 * kin, 0, BES);
    const std::complex<double> e = n == 0 ? 1.0 : 2.0 * std::pow(std::complex<double>(0, 1), n);
    EXPECT_NEAR(std::abs(1.0 - 2.0 * std::complex<double>(cr, ci) / e), 1.0, 1e-5) << n;
  }
}

// The report: text blocks, one page per period, the resultants with their
// captions, the wave heights at the faces against the run-up of MacCamy and
// Fuchs (1954) as tabulated with the task (ka 1: 1.7071 up-wave, 0.8882 in
// the lee; ka 2: 1.8585 and 0.7318, times the wave height 2), and the drag
// estimate against the linear-theory drag force on a pile to the still-water
// level, rho g CD D H^2 n / 8 (Dean and Dalrymple 1991, section 12.2).
TEST(LargeCylinder, ReportPrintsResultantsRunUpAndDragEstimate) {
  const double k = wave_number();
  struct Case {
    double ka, up, lee;
  } cases[] = {{1.0, 1.7071, 0.8882}, {2.0, 1.8585, 0.7318}};
  for (const Case& c : cases) {
    haldutest::UnitCapture out(77);
    gPrintControlBlock.printUnit = 77;
    CylinderDiffractionInput in = run_input(static_cast<float>(c.ka / k), 20.0f);
    in.IREPRT = 1;
    in.CD = 0.0f;  // the default 0.75
    int ierr = 0;
    WA503(in, ierr);
    gPrintControlBlock.printUnit = 0;
    ASSERT_EQ(ierr, 0);
    const std::vector<std::string> L = out.textLines();
    auto after = [&](const std::string& caption, int nth = 1) -> std::string {
      for (size_t i = 0; i + 1 < L.size(); ++i)
        if (L[i] == caption && --nth == 0) return L[i + 1];
      ADD_FAILURE() << "no line " << caption;
      return "0";
    };
    EXPECT_NEAR(std::stod(after(" WAVE HEIGHT AT THE UP-WAVE FACE")), 2 * c.up, 2e-3 * c.up) << c.ka;
    EXPECT_NEAR(std::stod(after(" WAVE HEIGHT AT THE LEE FACE")), 2 * c.lee, 2e-3 * c.lee) << c.ka;
    const double kd = k * kD, n = 0.5 * (1 + 2 * kd / std::sinh(2 * kd));
    const double drag = kRho * kG * 0.75 * (2 * c.ka / k) * 4 * n / 8;
    EXPECT_NEAR(std::stod(after(" MAXIMAL HORIZONTAL DRAG FORCE")), drag, 2e-3 * drag);
    const std::string text = out.text();
    for (const char* s : {"  ABSOLUTE PHASE        REAL   IMAGINARY", "   VALUE    IN DEGREES   TERM   TERM     ",
                          " THE CYLINDER PENETRATES THE SURFACE.", " HORIZONTAL INERTIA FORCE",
                          " INFINITELY PERMEABLE SOIL:", " IMPERMEABLE SOIL:", " LITERATURE"})
      EXPECT_NE(text.find(s), std::string::npos) << s;
    EXPECT_EQ(text.find(" VERTICAL FORCE ON THE TOP PLANE"), std::string::npos);
    // The horizontal force line: absolute value, phase and the two terms as
    // kept in the resultants, times rho g.
    const CylinderDiffractionResults& r = gCylinderDiffractionResults;
    std::istringstream row(after(" HORIZONTAL INERTIA FORCE"));
    double mod = 0, ph = 0, re = 0, im = 0;
    row >> mod >> ph >> re >> im;
    const double pg = kRho * kG;
    EXPECT_NEAR(re, pg * r.HORFRE, 1e-3 * mod);
    EXPECT_NEAR(im, pg * r.HORFIM, 1e-3 * mod);
    EXPECT_NEAR(mod, std::hypot(re, im), 1e-3 * mod);
    EXPECT_NEAR(ph, std::atan2(im, re) * 180 / kPi, 0.01);
  }
  // A submerged cylinder says so and prints its top-plane values.
  haldutest::UnitCapture out(77);
  gPrintControlBlock.printUnit = 77;
  CylinderDiffractionInput in = run_input(5.0f, 14.0f);
  in.IREPRT = 1;
  int ierr = 0;
  WA503(in, ierr);
  gPrintControlBlock.printUnit = 0;
  const std::string text = out.text();
  EXPECT_NE(text.find(" THE CYLINDER IS FULLY SUBMERGED."), std::string::npos);
  EXPECT_NE(text.find(" VERTICAL FORCE ON THE TOP PLANE (DOWNWARDS)"), std::string::npos);
  EXPECT_NE(text.find(" WAVE LENGTH ABOVE THE CYLINDER"), std::string::npos);
}

}  // namespace
