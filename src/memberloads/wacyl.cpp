// Large vertical cylinder diffraction program.
#include "memberloads/wacyl.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "frame/page.h"
#include "numerics/bessel.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "waves/linear_dispersion.h"

constinit CylinderDiffractionResults gCylinderDiffractionResults;

namespace {

using Cx = std::complex<double>;

constexpr int kOrders = 10;    // Bessel orders of the tables
constexpr float kDegree = 0.01745f;  // the program's degree-to-radian constant

int unit() { return gPrintControlBlock.printUnit; }

// epsilon_n i^n: 1 for n = 0; 2, 2i, -2, -2i as n modulo 4 is 0, 1, 2, 3.
Cx epsilon_i(int n) {
  if (n == 0) return {1, 0};
  static const Cx f[4] = {{2, 0}, {0, 2}, {-2, 0}, {0, -2}};
  return f[n % 4];
}

// Wave numbers and Bessel tables of one period: outer region, and the
// region above a submerged cylinder (kin 0 without one).
struct Regions {
  float k = 0, kin = 0, kd = 0, kdin = 0;
  int ndom = 1;
  float BES[2][21][2] = {};
};

Cx coefficient(int n, Regions& g, Cx* inner = nullptr) {
  float cr = 0, ci = 0, dr = 0, di = 0;
  DIFCOF(n, cr, ci, dr, di, g.kd, g.kdin, g.ndom == 1 ? 1 : 0, g.BES);
  if (inner) *inner = Cx(dr, di);
  return Cx(cr, ci);
}

// Total coefficient t_n = epsilon_n i^n J_n - C_n (J_n + i Y_n) of the
// outer region at the wall (incident minus scattered part).
Cx total_coefficient(int n, Regions& g) {
  const double J = g.BES[0][n][0], Y = g.BES[0][n][1];
  return epsilon_i(n) * J - coefficient(n, g) * Cx(J, Y);
}

// Sum of t_n cos(n theta) over the orders below `orders`.
Cx angular_sum(const Cx* t, int orders, double theta) {
  Cx s = 0;
  for (int n = 0; n < orders; ++n) s += t[n] * std::cos(n * theta);
  return s;
}

// Pressure head around the cylinder at level PZ into the tables; with the
// report switch also the distribution with modulus, phase and the value
// relative to the incident wave's, and a vertical table of the moduli at
// the lee side, the flank and the up-wave side in depth steps.
void PRS503(const CylinderDiffractionInput& in, Regions& g, int& NORDP, float* tableIm, float* tableRe) {
  const double k = g.k, d = in.DEPTH;
  const double h = 0.5 * in.WH * std::cosh(k * (in.PZ + d)) / std::cosh(k * d);
  NORDP = std::min(NORDP, kOrders - 1);  // the derivative of the last order needs the next
  Cx t[kOrders];
  for (int n = 0; n < NORDP; ++n) t[n] = total_coefficient(n, g);
  const float step = in.ANGSTP > 0.0f ? in.ANGSTP : 10.0f;
  int j = 0;
  for (float deg = 0.0f; deg <= 180.0f + 1e-3f && j < 19; deg += step, ++j) {
    const Cx s = angular_sum(t, NORDP, static_cast<double>(kDegree * deg));
    tableIm[j] = static_cast<float>(h * s.real());
    tableRe[j] = static_cast<float>(-h * s.imag());
  }
  if (in.IREPRT != 1) return;
  const int u = unit();
  const float pg = in.RHO * in.GRAV;
  rio::writef(u, "(/,A,F9.3)", " PRESSURE DISTRIBUTION AROUND THE CYLINDER AT LEVEL", in.PZ);
  rio::writef(u, "(A)", "   ANGLE   ABSOLUTE    PHASE        REAL   IMAGINARY  RELATIVE");
  rio::writef(u, "(A)", " DEGREES      VALUE  DEGREES        TERM        TERM     VALUE");
  for (int i = 0; i < j; ++i) {
    float re = pg * tableRe[i], im = pg * tableIm[i], mod = 0, ph = 0;
    POLREC(1, mod, ph, re, im);
    const double rel = h != 0.0 ? mod / (pg * std::fabs(h)) : 0.0;
    rio::writef(u, "(F8.1,1P,E11.3,0P,F9.2,1P,2E12.3,0P,F10.4)", step * static_cast<float>(i), mod,
                ph / kDegree, re, im, rel);
  }
  rio::writef(u, "(/,A)", " VERTICAL DISTRIBUTION OF THE PRESSURE AMPLITUDE");
  rio::writef(u, "(A)", "     LEVEL  LEE SIDE     FLANK  UP-WAVE SIDE");
  const Cx lee = angular_sum(t, NORDP, 0.0), flank = angular_sum(t, NORDP, 0.5 * M_PI),
           up = angular_sum(t, NORDP, M_PI);
  const float dz = in.DEPSTP > 0.0f ? in.DEPSTP : 10.0f, top = std::min(in.Z2, 0.0f);
  for (int i = 0; i < 1000; ++i) {
    const float z = std::min(in.Z1 + dz * static_cast<float>(i), top);
    const double p = pg * 0.5 * in.WH * std::cosh(k * (z + d)) / std::cosh(k * d);
    rio::writef(u, "(F10.2,1P,3E10.3)", z, p * std::abs(lee), p * std::abs(flank), p * std::abs(up));
    if (z >= top) break;
  }
}

// Resultants per unit RHO GRAV: horizontal force and its moment about the
// bottom from the order-1 coefficient, integrated up to the surface
// elevation at the instant of the largest force (or the top); the bottom
// pressure force (order 0) and its overturning moment (order 1) with the
// wall pressure taken over the bottom area; with a region above a
// submerged cylinder the force on the top plane (order 0 of the inner
// field) and its moment about the axis (order 1). Values in the program's
// convention (real part -Im, imaginary part Re of the standard form). A
// depth integral that overflows ends the routine with the resultants
// cleared and returns false.
bool FRC503(const CylinderDiffractionInput& in, Regions& g, CylinderDiffractionResults& r) {
  const double WH = in.WH, RAD = in.RAD, d = in.DEPTH, k = g.k;
  const Cx t1 = total_coefficient(1, g), t0 = total_coefficient(0, g);
  // Force per unit length and unit profile: -(pi/2) WH RAD t_1.
  const Cx f = -0.5 * M_PI * WH * RAD * t1;
  float re = static_cast<float>(-f.imag()), im = static_cast<float>(f.real()), mod = 0, phase = 0;
  POLREC(1, mod, phase, re, im);
  const float elev = 0.5f * in.WH * std::sin(phase);
  const float top = std::min(elev, in.Z2);
  float F = 0, M = 0, arm = 0;
  int status = 0;
  CHINT(1, in.Z1, top, in.DEPTH, g.k, F, M, arm, status);
  if (status == 2) {
    rio::writef(unit(), "(A,1PE12.4)", " *** FRC503: DEPTH INTEGRAL OVERFLOWS, NO RESULTANTS FOR THE PERIOD ",
                in.PERMIN);
    return false;
  }
  float m = mod * F;
  POLREC(2, m, phase, r.HORFRE, r.HORFIM);
  m = mod * M;
  POLREC(2, m, phase, r.HORMRE, r.HORMIM);
  const double prof = std::cosh(k * (in.Z1 + d)) / std::cosh(k * d);
  const Cx bf = 0.5 * WH * prof * M_PI * RAD * RAD * t0;
  const Cx bm = 0.5 * WH * prof * M_PI * RAD * RAD * RAD / 4.0 * t1;
  r.BOTFRE = static_cast<float>(-bf.imag());
  r.BOTFIM = static_cast<float>(bf.real());
  r.BOTMRE = static_cast<float>(-bm.imag());
  r.BOTMIM = static_cast<float>(bm.real());
  r.VFRE = r.VFIM = r.VMRE = r.VMIM = 0.0f;
  Cx d0 = 0, d1 = 0;
  if (g.ndom == 2 && g.kin > 0.0f) {
    coefficient(0, g, &d0);
    coefficient(1, g, &d1);
    // Inner pressure head at the top plane (z = -DEPINN): 0.5 WH sum D_n
    // J_n(k' r) cos(n theta) / cosh(k' DEPINN); over the disc only order 0
    // gives a force, 2 pi a J_1(k'a) / k', and order 1 a moment about the
    // axis, pi a^2 J_2(k'a) / k' (downward pressure on the lee half taken
    // as the bottom moment's sense).
    const double kin = g.kin, c = 0.5 * WH / std::cosh(static_cast<double>(g.kdin));
    const Cx vf = c * 2 * M_PI * RAD * g.BES[1][1][0] / kin * d0;
    const Cx vm = -c * M_PI * RAD * RAD * g.BES[1][2][0] / kin * d1;
    r.VFRE = static_cast<float>(-vf.imag());
    r.VFIM = static_cast<float>(vf.real());
    r.VMRE = static_cast<float>(-vm.imag());
    r.VMIM = static_cast<float>(vm.real());
  }
  if (in.IREPRT != 1) return true;
  // Report: every value times RHO GRAV in the user's units.
  const float pg = in.RHO * in.GRAV;
  RPTTXT(1);
  RPTTXT(2);
  RPTLIN(1, " HORIZONTAL INERTIA FORCE", pg * r.HORFRE, pg * r.HORFIM);
  RPTLIN(1, " MOMENT OF THE HORIZONTAL FORCE ABOUT THE CYLINDER BOTTOM", pg * r.HORMRE, pg * r.HORMIM);
  RPTLIN(2, " MOMENT ARM ABOVE THE CYLINDER BOTTOM", arm, 0.0f);
  if (g.ndom == 2) {
    RPTLIN(1, " VERTICAL FORCE ON THE TOP PLANE (DOWNWARDS)", pg * r.VFRE, pg * r.VFIM);
    RPTLIN(1, " MOMENT OF THE VERTICAL FORCE ON THE TOP PLANE", pg * r.VMRE, pg * r.VMIM);
  }
  RPTLIN(2, " SURFACE ELEVATION AT THE AXIS AT THE MAXIMUM HORIZONTAL FORCE", elev, 0.0f);
  Cx t[kOrders];
  for (int n = 0; n < kOrders - 1; ++n) t[n] = total_coefficient(n, g);
  RPTLIN(2, " WAVE HEIGHT AT THE UP-WAVE FACE", static_cast<float>(WH * std::abs(angular_sum(t, kOrders - 1, M_PI))), 0.0f);
  RPTLIN(2, " WAVE HEIGHT AT THE LEE FACE", static_cast<float>(WH * std::abs(angular_sum(t, kOrders - 1, 0.0))), 0.0f);
  if (g.ndom == 2) RPTLIN(2, " WAVE HEIGHT OVER THE CYLINDER AXIS", static_cast<float>(WH * std::abs(d0)), 0.0f);
  rio::writef(unit(), "(/,A)", " INFINITELY PERMEABLE SOIL:");
  RPTLIN(1, " VERTICAL FORCE ON THE BOTTOM (UPWARDS)", pg * r.BOTFRE, pg * r.BOTFIM);
  RPTLIN(1, " OVERTURNING MOMENT ABOUT THE BOTTOM", pg * (r.HORMRE + r.BOTMRE + r.VMRE),
         pg * (r.HORMIM + r.BOTMIM + r.VMIM));
  rio::writef(unit(), "(/,A)", " IMPERMEABLE SOIL:");
  RPTLIN(1, " VERTICAL FORCE ON THE BOTTOM (UPWARDS)", 0.0f, 0.0f);
  RPTLIN(1, " OVERTURNING MOMENT ABOUT THE BOTTOM", pg * (r.HORMRE + r.VMRE), pg * (r.HORMIM + r.VMIM));
  float DF = 0, DM = 0, DA = 0;
  int ds = 0;
  DRGEST(in.CD, in.RAD, in.WH, g.k, in.DEPTH, in.Z1, in.Z2, DF, DM, DA, ds);
  rio::writef(unit(), "(/,A,F6.3)", " DRAG ESTIMATE WITH DRAG COEFFICIENT", in.CD > 0.0f ? in.CD : 0.75f);
  if (ds == 2) {
    rio::writef(unit(), "(A)", " DEPTH INTEGRAL OVERFLOWS, NO DRAG ESTIMATE");
  } else {
    RPTLIN(2, " MAXIMAL HORIZONTAL DRAG FORCE", pg * DF, 0.0f);
    RPTLIN(2, " ITS MOMENT ABOUT THE CYLINDER BOTTOM", pg * DM, 0.0f);
    RPTLIN(2, " MOMENT ARM ABOVE THE CYLINDER BOTTOM", DA, 0.0f);
  }
  return true;
}

}  // namespace

void POLREC(int MODE, float& MOD, float& PHASE, float& RE, float& IM) {
  if (MODE == 2) {
    RE = MOD * std::cos(PHASE);
    IM = MOD * std::sin(PHASE);
    return;
  }
  MOD = std::sqrt(RE * RE + IM * IM);
  PHASE = RE == 0.0f && IM == 0.0f ? 0.0f : std::atan2(IM, RE);
}

void CHINT(int MODE, float Z1, float Z2, float DEPTH, float K, float& F, float& M, float& ARM,
           int& STATUS) {
  const double k = K, z1 = Z1, z2 = Z2, d = DEPTH;
  const double p = MODE == 2 ? 2.0 : 1.0;  // the squared profile doubles the arguments
  double f = 0, m = 0;
  if (d == 0.0 || k * d > 20.0) {
    // Below the surface the exponents are negative and only underflow.
    if (2 * p * k * std::max(z1, z2) > 70.0) {
      F = M = ARM = 0.0f;
      STATUS = 2;
      return;
    }
    const double e1 = std::exp(p * k * z1), e2 = std::exp(p * k * z2);
    f = (e2 - e1) / (p * k);
    m = (z2 - z1) * e2 / (p * k) - (e2 - e1) / (p * p * k * k);
    STATUS = 0;
  } else {
    const double a1 = p * k * (z1 + d), a2 = p * k * (z2 + d), ad = k * d;
    if (2 * std::max({std::fabs(a1), std::fabs(a2), p * ad}) > 70.0) {
      F = M = ARM = 0.0f;
      STATUS = 2;
      return;
    }
    const double c = std::pow(std::cosh(ad), p);
    if (MODE == 2) {
      // cosh^2 x = (cosh 2x + 1) / 2.
      f = ((std::sinh(a2) - std::sinh(a1)) / (p * k) + (z2 - z1)) / (2 * c);
      m = ((z2 - z1) * std::sinh(a2) / (p * k) - (std::cosh(a2) - std::cosh(a1)) / (p * p * k * k) +
           0.5 * (z2 - z1) * (z2 - z1)) /
          (2 * c);
    } else {
      f = (std::sinh(a2) - std::sinh(a1)) / (k * c);
      m = ((z2 - z1) * std::sinh(a2) / k - (std::cosh(a2) - std::cosh(a1)) / (k * k)) / c;
    }
    STATUS = 1;
  }
  F = static_cast<float>(f);
  M = static_cast<float>(m);
  ARM = f != 0.0 ? static_cast<float>(m / f) : 0.0f;
}

void BES503(int NORD, int NDOM, const float* KA, float BES[2][21][2]) {
  for (int r = 0; r < std::clamp(NDOM, 0, 2); ++r)
    for (int n = 0; n < std::clamp(NORD, 0, 21); ++n) {
      BES[r][n][0] = BESJN(n, KA[r]);
      BES[r][n][1] = BESYN(n, KA[r]);
    }
}

void DIFCOF(int N, float& CR, float& CI, float& DR, float& DI, float KD, float KDIN, int ONE,
            float BES[2][21][2]) {
  const int n = std::clamp(N, 0, 19);
  auto derivative = [&](int r, int kind) -> double {
    if (n == 0) return -BES[r][1][kind];
    return 0.5 * (static_cast<double>(BES[r][n - 1][kind]) - BES[r][n + 1][kind]);
  };
  const double J = BES[0][n][0], Y = BES[0][n][1];
  const double jd = derivative(0, 0), yd = derivative(0, 1);
  Cx c = 0, dn = 0;
  if (ONE == 1) {
    const double u = jd * jd + yd * yd;
    if (u > 0.0) c = Cx(jd * jd / u, -jd * yd / u);
  } else {
    // Elevation and depth-integrated flux continuous at the wall.
    const double Jin = BES[1][n][0], tout = std::tanh(static_cast<double>(KD));
    const double R = Jin != 0.0 && tout != 0.0
                         ? std::tanh(static_cast<double>(KDIN)) * derivative(1, 0) / (tout * Jin)
                         : 0.0;
    const Cx den = Cx(jd - R * J, yd - R * Y);
    if (std::abs(den) > 0.0) c = (jd - R * J) / den;
    if (Jin != 0.0) dn = (J - c * Cx(J, Y)) / Jin;
  }
  const Cx e = c * epsilon_i(n), f = dn * epsilon_i(n);
  CR = static_cast<float>(e.real());
  CI = static_cast<float>(e.imag());
  DR = static_cast<float>(f.real());
  DI = static_cast<float>(f.imag());
}

void WA503(const CylinderDiffractionInput& in, int& IERR) {
  CylinderDiffractionResults& r = gCylinderDiffractionResults;
  r = CylinderDiffractionResults{};
  IERR = 0;
  const int u = unit();
  const float depinn = in.DEPTH - in.HC;
  if (in.IREPRT == 1) {
    for (int b = 3; b <= 8; ++b) RPTTXT(b);
    RPTTXT(depinn > 0.0f ? 9 : 10);
  }
  const int periods = std::clamp(int_sat(in.ANP + 0.5f), 1, 1000);
  for (int ip = 0; ip < periods; ++ip) {
    CylinderDiffractionInput p = in;
    p.PERMIN = in.PERMIN + in.PERSTP * static_cast<float>(ip);
    r = CylinderDiffractionResults{};
    const float omega = 6.283184f / p.PERMIN;
    if (in.IPRSW >= 7) rio::writef(u, "(A)", "LEAVING WA503 FOR WK503 - OUTER REGION");
    Regions g;
    int niter = 0;
    WK503(omega, g.k, in.GRAV, in.DEPTH, 0.0f, niter);
    bool failed = niter > 199;
    if (depinn > 0.0f) {
      if (in.IPRSW >= 7) rio::writef(u, "(A)", "LEAVING WA503 FOR WK503 - INNER REGION");
      WK503(omega, g.kin, in.GRAV, depinn, 0.0f, niter);
      failed = failed || niter > 199;
      g.ndom = 2;
    }
    if (failed) {
      // No wave number for this period: nothing is computed from it, and
      // the caller is told so instead of integrating the tables of another
      // run.
      rio::writef(u, "(A,1PE12.4)", " *** WA503: NO CONVERGED WAVE NUMBER FOR THE PERIOD ", p.PERMIN);
      r = CylinderDiffractionResults{};
      IERR = -1;
      return;
    }
    g.kd = g.k * in.DEPTH;
    g.kdin = g.ndom == 2 ? g.kin * depinn : 0.0f;
    if (in.IPRSW >= 8) {
      rio::writef(u, "(A)", "WA503 - WK503 VARIABLES");
      rio::writef(u, "(A)", "     WKOUT    WKINN    DEPTH   DEPINN");
      rio::writef(u, "(1P,4E10.3)", g.k, g.kin, in.DEPTH, depinn);
    }
    if (in.IREPRT == 1) {
      RPTTXT(3);
      rio::writef(u, "(A,F10.3)", " WAVE PERIOD                          ", p.PERMIN);
      rio::writef(u, "(A,F10.3)", " WAVE LENGTH OUTSIDE THE CYLINDER     ", 6.283184f / g.k);
      if (g.ndom == 2)
        rio::writef(u, "(A,F10.3)", " WAVE LENGTH ABOVE THE CYLINDER       ", 6.283184f / g.kin);
      rio::writef(u, "(A,F10.3)", " WAVE HEIGHT                          ", in.WH);
    }
    const float ka[2] = {g.k * in.RAD, g.kin * in.RAD};
    if (in.IPRSW >= 7) rio::writef(u, "(A)", "LEAVING WA503 FOR BES503");
    BES503(kOrders, g.ndom, ka, g.BES);
    if (in.IPRSW >= 8) {
      rio::writef(u, "(A)", "WA503 - BES503 VARIABLES");
      rio::writef(u, "(A)", "  I  NDOM    N  NORD      BES(1,N,I) BES(2,N,I) ");
      for (int i = 0; i < g.ndom; ++i)
        for (int n = 0; n < kOrders; ++n)
          rio::writef(u, "(4I5,1P,2E12.4)", i + 1, g.ndom, n + 1, kOrders, g.BES[i][n][0], g.BES[i][n][1]);
    }
    if (in.IPRSW >= 7) rio::writef(u, "(A)", "LEAVING WA503 FOR FRC503");
    if (in.M1 != 2) FRC503(p, g, r);
    if (in.IPRSW >= 7) rio::writef(u, "(A)", "LEAVING WA503 FOR PRS503");
    int nordp = in.NORDP;
    if (in.M1 != 1) PRS503(p, g, nordp, r.pressureIm, r.pressureRe);
  }
}

void WACYLS(int IRUN, float A, float T, float H, float D, float ZB, float ZT, float ZF, float CP,
            float RHO, float GRAV, int IPRSW, float& FIREW, float& FIIMW, int& IERR) {
  const float RAD = 0.5f * D, WH = 2.0f * A;
  const int u = unit();
  IERR = 0;
  if (IPRSW >= 7) {
    rio::writef(u, "(A)", " INPUT VARIABLES TO WACYLS:");
    rio::writef(u, "(A,/,A)", "  IRUN   A      T     H       D      ZB      ZT      ZF",
                "      CP      RHO      GRAV   IWRITE   IPRSW");
    rio::writef(u, "(I6,7F8.3,/,3F9.2,2I8)", IRUN, A, T, H, D, ZB, ZT, ZF, CP, RHO, GRAV, u, IPRSW);
    rio::writef(u, "(A)", " WACYLS VARIABLES:");
    rio::writef(u, "(A,/,A)", "   M1   DEPTH     RAD      Z1       Z2       WH",
                "       PERMIN     ANP     PZ");
    rio::writef(u, "(I5,5F9.3,/,3F9.3)", 3, H, RAD, ZB, ZT, WH, T, 1.0f, ZF);
  }
  // The input set of one run: forces and pressures of one period, no
  // report.
  auto input = [&](float DEPTH, float HC, float Z1, float Z2) {
    CylinderDiffractionInput in;
    in.DEPTH = DEPTH;
    in.RAD = RAD;
    in.HC = HC;
    in.Z1 = Z1;
    in.Z2 = Z2;
    in.WH = WH;
    in.PERMIN = T;
    in.PZ = ZF;
    in.RHO = RHO;
    in.GRAV = GRAV;
    in.IPRSW = IPRSW;
    return in;
  };
  CylinderDiffractionResults& r = gCylinderDiffractionResults;
  int ierr = 0;
  if (ZB == -H) {
    if (IPRSW >= 6) rio::writef(u, "(A)", " LEAVING WACYLS 1");
    WA503(input(H, ZT - ZB, ZB, ZT), ierr);
    if (IPRSW >= 7) {
      rio::writef(u, "(A)", " WACYLS - CYLINDER ON SEABOTTOM");
      rio::writef(u, "(A,/,A,/,A)", "   HORFRE     HORFIM    VFRE    VFIM    BOTFRE",
                  "    BOTFIM    HORMRE    HORMIM     VMRE       VMIM", "      BOTMRE     BOTMIM");
      rio::writef(u, "(1P,5E11.3,/,5E11.3,/,2E11.3)", r.HORFRE, r.HORFIM, r.VFRE, r.VFIM, r.BOTFRE,
                  r.BOTFIM, r.HORMRE, r.HORMIM, r.VMRE, r.VMIM, r.BOTMRE, r.BOTMIM);
    }
  } else {
    // A floating cylinder: the cylinder to its top minus the one to its
    // bottom.
    if (IPRSW >= 6) rio::writef(u, "(A)", " LEAVING WACYLS 2.1");
    WA503(input(H, H + ZT, -H, ZT), ierr);
    const CylinderDiffractionResults first = r;
    if (IPRSW >= 7) rio::writef(u, "(A)", " WACYLS - FLOATING CYLINDER - 1ST LOOP");
    int ierr2 = 0;
    if (IPRSW >= 6) rio::writef(u, "(A)", " LEAVING WACYLS 2.2");
    WA503(input(H, ZB + H, -H, ZB), ierr2);
    if (IPRSW >= 7) rio::writef(u, "(A)", " WACYLS - FLOATING CYLINDER - 2ND LOOP");
    const CylinderDiffractionResults second = r;
    r = first;
    r.HORFRE = first.HORFRE - second.HORFRE;
    r.HORFIM = first.HORFIM - second.HORFIM;
    r.HORMRE = first.HORMRE - second.HORMRE;
    r.HORMIM = first.HORMIM - second.HORMIM;
    r.BOTFRE = second.BOTFRE;
    r.BOTFIM = second.BOTFIM;
    r.BOTMRE = second.BOTMRE;
    r.BOTMIM = second.BOTMIM;
    ierr = std::min(ierr, ierr2);
  }
  FIREW = FIIMW = 0.0f;
  if (ierr < 0) {
    IERR = -1;
    return;
  }
  if (IRUN == 1) {
    // -2 RAD RHO GRAV times the integral over 0 .. pi of h cos(theta), by
    // Simpson's rule over the 19 table angles.
    float fre = 0.0f, fim = 0.0f;
    if (IPRSW >= 8) {
      rio::writef(u, "(A)", " FORCE INTENSITY 1 TIME");
      rio::writef(u, "(A)", "   THETA   COST     RAD     RAC       FIRE         FIIM");
    }
    for (int j = 0; j <= 18; ++j) {
      const float w = (j == 0 || j == 18) ? 1.0f : (j % 2 == 1 ? 4.0f : 2.0f);
      const float theta = 0.17453332f * static_cast<float>(j);
      const float c = std::cos(theta);
      const float rac = -2.0f * RAD * RHO * GRAV * w * 0.058177777f * c;
      fre += rac * r.pressureIm[j];
      fim += rac * r.pressureRe[j];
      if (IPRSW >= 8) {
        rio::writef(u, "(A,I3,A)", " THE FORCE INTENSITY", j + 1, " TIME");
        rio::writef(u, "(1P,6E11.3)", theta, c, RAD, rac, fre, fim);
      }
    }
    FIREW = fre;
    FIIMW = fim;
  }
  if (IPRSW >= 6) {
    rio::writef(u, "(A)", " WACYLS - WACYLS INPUT VARIABLES:");
    rio::writef(u, "(A,/,A)", "  IRUN   A     T      H     D      ZB     ZT",
                "     ZF   CP    RHO  GRAV  IWRITE IPRSW");
    rio::writef(u, "(I6,6F7.2,/,4F7.2,2I6)", IRUN, A, T, H, D, ZB, ZT, ZF, CP, RHO, GRAV, u, IPRSW);
    rio::writef(u, "(A)", " WACYLS - WACYLS OUTPUT VARIABLES");
    rio::writef(u, "(A)", "       FIREW        FIIMW   (HALDU PHASE CONVENTION) ");
    rio::writef(u, "(1P,2E13.4)", FIREW, FIIMW);
    if (IPRSW >= 7) {
      rio::writef(u, "(A)", "      REAL       AND IMAGINARY    PART OF THE PRESSURE DISTRIBUTION");
      for (int j = 0; j <= 18; ++j) rio::writef(u, "(1P,2E13.4)", r.pressureRe[j], r.pressureIm[j]);
    }
  }
}
