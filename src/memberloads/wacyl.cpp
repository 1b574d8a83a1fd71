// Large vertical cylinder diffraction program.
#include "memberloads/wacyl.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "frame/page.h"
#include "numerics/bessel.h"
#include "platform/record_io.h"
#include "waves/linear_dispersion.h"

CylinderDiffractionResults gCylinderDiffractionResults;

namespace {

using Cx = std::complex<double>;

constexpr int kOrders = 10;    // Bessel orders of the tables
constexpr int kPressureOrders = 5;
constexpr float kDegree = 0.01745f;  // the program's degree-to-radian constant

int unit() { return gPrintControlBlock.printUnit; }

// epsilon_n i^n: 1 for n = 0; 2, 2i, -2, -2i as n modulo 4 is 0, 1, 2, 3.
Cx epsilon_i(int n) {
  if (n == 0) return {1, 0};
  static const Cx f[4] = {{2, 0}, {0, 2}, {-2, 0}, {0, -2}};
  return f[n % 4];
}

// Total coefficient t_n = epsilon_n i^n J_n - C_n (J_n + i Y_n) of one
// region (incident minus scattered part).
Cx total_coefficient(int n, float BES[2][21][2]) {
  float cr = 0, ci = 0, dr = 0, di = 0;
  DIFCOF(n, cr, ci, dr, di, BES);
  const double J = BES[0][n][0], Y = BES[0][n][1];
  return epsilon_i(n) * J - Cx(cr, ci) * Cx(J, Y);
}

// Pressure head around the cylinder at level PZ into the tables.
void PRS503(float PZ, float DEPTH, float k, float WH, int& NORDP, float BES[2][21][2], float* tableIm,
            float* tableRe) {
  const double h = 0.5 * WH * std::cosh(static_cast<double>(k) * (PZ + DEPTH)) / std::cosh(static_cast<double>(k) * DEPTH);
  NORDP = std::min(NORDP, kOrders - 1);  // the derivative of the last order needs the next
  Cx t[kOrders];
  for (int n = 0; n < NORDP; ++n) t[n] = total_coefficient(n, BES);
  for (int j = 0; j <= 18; ++j) {
    const float a = kDegree * static_cast<float>(10 * j);
    double re = 0, im = 0;
    for (int n = 0; n < NORDP; ++n) {
      const double c = std::cos(n * static_cast<double>(a));
      re += t[n].real() * c;
      im += -t[n].imag() * c;
    }
    tableIm[j] = static_cast<float>(h * re);
    tableRe[j] = static_cast<float>(h * im);
  }
}

// Resultants per unit RHO GRAV (printed only): horizontal force and its
// moment about the bottom from the order-1 coefficient, integrated up to
// the surface elevation at the instant of the largest force; the bottom
// pressure force (order 0) and its overturning moment (order 1).
void FRC503(float DEPTH, float RAD, float k, float Z1, float Z2, float WH, float BES[2][21][2],
            CylinderDiffractionResults& r) {
  const Cx t1 = total_coefficient(1, BES), t0 = total_coefficient(0, BES);
  // Force per unit length and unit profile: -(pi/2) WH RAD t_1, in the
  // program's convention (real part -Im, imaginary part Re).
  const Cx f = -0.5 * M_PI * WH * RAD * t1;
  float re = static_cast<float>(-f.imag()), im = static_cast<float>(f.real()), mod = 0, phase = 0;
  POLREC(1, mod, phase, re, im);
  const float top = std::min(0.5f * WH * std::sin(phase), Z2);
  float F = 0, M = 0, arm = 0;
  int status = 0;
  CHINT(1, Z1, top, DEPTH, k, F, M, arm, status);
  if (status == 2) return;
  float m = mod * F;
  POLREC(2, m, phase, r.HORFRE, r.HORFIM);
  m = mod * M;
  POLREC(2, m, phase, r.HORMRE, r.HORMIM);
  const double prof = 1.0 / std::cosh(static_cast<double>(k) * DEPTH) *
                      std::cosh(static_cast<double>(k) * (Z1 + DEPTH));
  const Cx bf = 0.5 * WH * prof * M_PI * RAD * RAD * t0;
  const Cx bm = 0.5 * WH * prof * M_PI * RAD * RAD * RAD / 4.0 * t1;
  r.BOTFRE = static_cast<float>(-bf.imag());
  r.BOTFIM = static_cast<float>(bf.real());
  r.BOTMRE = static_cast<float>(-bm.imag());
  r.BOTMIM = static_cast<float>(bm.real());
  r.VMRE = r.VMIM = 0.0f;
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
    if (2 * p * k * std::max(std::fabs(z1), std::fabs(z2)) > 70.0) {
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

void DIFCOF(int N, float& CR, float& CI, float& DR, float& DI, float BES[2][21][2]) {
  const int n = std::clamp(N, 0, 19);
  auto derivative = [&](int kind) -> double {
    if (n == 0) return -BES[0][1][kind];
    return 0.5 * (static_cast<double>(BES[0][n - 1][kind]) - BES[0][n + 1][kind]);
  };
  const double jd = derivative(0), yd = derivative(1);
  const double u = jd * jd + yd * yd;
  const Cx c = u > 0.0 ? Cx(jd * jd / u, -jd * yd / u) : Cx(0, 0);
  const Cx e = c * epsilon_i(n);
  CR = static_cast<float>(e.real());
  CI = static_cast<float>(e.imag());
  DR = DI = 0.0f;
}

void WA503(float DEPTH, float RAD, float HC, float Z1, float Z2, float WH, float PERMIN, float PZ,
           float RHO, float GRAV, int IPRSW, int& IERR) {
  (void)RHO;
  CylinderDiffractionResults& r = gCylinderDiffractionResults;
  r = CylinderDiffractionResults{};
  IERR = 0;
  const float depinn = DEPTH - HC;
  const float omega = 6.283184f / PERMIN;
  if (IPRSW >= 7) rio::writef(unit(), "(A)", "LEAVING WA503 FOR WK503 - OUTER REGION");
  float wkout = 0.0f, wkinn = 0.0f;
  int niter = 0;
  WK503(omega, wkout, GRAV, DEPTH, 0.0f, niter);
  bool failed = niter > 199;
  int ndom = 1;
  if (depinn > 0.0f) {
    if (IPRSW >= 7) rio::writef(unit(), "(A)", "LEAVING WA503 FOR WK503 - INNER REGION");
    WK503(omega, wkinn, GRAV, depinn, 0.0f, niter);
    failed = failed || niter > 199;
    ndom = 2;
  }
  if (failed) {
    // No wave number for this period: nothing is computed from it, and the
    // caller is told so instead of integrating the tables of another run.
    rio::writef(unit(), "(A,1PE12.4)", " *** WA503: NO CONVERGED WAVE NUMBER FOR THE PERIOD ", PERMIN);
    IERR = -1;
    return;
  }
  if (IPRSW >= 8) {
    rio::writef(unit(), "(A)", "WA503 - WK503 VARIABLES");
    rio::writef(unit(), "(A)", "     WKOUT    WKINN    DEPTH   DEPINN");
    rio::writef(unit(), "(1P,4E10.3)", wkout, wkinn, DEPTH, depinn);
  }
  float BES[2][21][2] = {};
  const float ka[2] = {wkout * RAD, wkinn * RAD};
  if (IPRSW >= 7) rio::writef(unit(), "(A)", "LEAVING WA503 FOR BES503");
  BES503(kOrders, ndom, ka, BES);
  if (IPRSW >= 8) {
    rio::writef(unit(), "(A)", "WA503 - BES503 VARIABLES");
    rio::writef(unit(), "(A)", "  I  NDOM    N  NORD      BES(1,N,I) BES(2,N,I) ");
    for (int i = 0; i < ndom; ++i)
      for (int n = 0; n < kOrders; ++n)
        rio::writef(unit(), "(4I5,1P,2E12.4)", i + 1, ndom, n + 1, kOrders, BES[i][n][0], BES[i][n][1]);
  }
  if (IPRSW >= 7) rio::writef(unit(), "(A)", "LEAVING WA503 FOR FRC503");
  FRC503(DEPTH, RAD, wkout, Z1, Z2, WH, BES, r);
  if (IPRSW >= 7) rio::writef(unit(), "(A)", "LEAVING WA503 FOR PRS503");
  int nordp = kPressureOrders;
  PRS503(PZ, DEPTH, wkout, WH, nordp, BES, r.pressureIm, r.pressureRe);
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
  CylinderDiffractionResults& r = gCylinderDiffractionResults;
  int ierr = 0;
  if (ZB == -H) {
    if (IPRSW >= 6) rio::writef(u, "(A)", " LEAVING WACYLS 1");
    WA503(H, RAD, ZT - ZB, ZB, ZT, WH, T, ZF, RHO, GRAV, IPRSW, ierr);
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
    WA503(H, RAD, H + ZT, -H, ZT, WH, T, ZF, RHO, GRAV, IPRSW, ierr);
    const CylinderDiffractionResults first = r;
    if (IPRSW >= 7) rio::writef(u, "(A)", " WACYLS - FLOATING CYLINDER - 1ST LOOP");
    int ierr2 = 0;
    if (IPRSW >= 6) rio::writef(u, "(A)", " LEAVING WACYLS 2.2");
    WA503(H, RAD, ZB + H, -H, ZB, WH, T, ZF, RHO, GRAV, IPRSW, ierr2);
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
