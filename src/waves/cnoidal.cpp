// Cnoidal wave set-up, elliptic functions and kinematics.
#include "waves/cnoidal.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "frame/page.h"
#include "input/run_blocks.h"
#include "platform/record_io.h"
#include "waves/stream_function.h"
#include "waves/wave_services.h"

constinit CnoidalBlock gCnoidalBlock;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Most steps of the arithmetic-geometric means of the complete integrals.
constexpr int kMeanSteps = 100;

// Dispersion residual R(KP) of the block's wave.
double residual(double KP) {
  const CnoidalBlock& b = gCnoidalBlock;
  const double q = b.H * KP * KP / (1 - KP * KP);
  double K = 0, E = 0;
  int ik = 0, ie = 0;
  ELLK(K, KP, ik);
  ELLE(E, KP, ie);
  const double A = E * (q + b.H) / K;
  return b.d + 2 * q + b.H - 3 * A -
         (16.0 / 3.0) * K * K * (b.d / b.T) * (b.d / b.T) * (b.d / b.g) / (q + b.H);
}

}  // namespace

void CNRES(double KP, double& F, double& DF, int /*MODE*/) {
  F = residual(KP);
  DF = (F - residual(0.9999 * KP)) / (KP - 0.9999 * KP);
}

void ELLK(double& K, double KP, int& IER) {
  IER = 0;
  if (KP == 0.0) {
    K = gPrintControlBlock.largeReal;
    return;
  }
  // Beyond 1, and below 0 or not a number, the mean has no meaning.
  if (!(KP >= 0.0 && KP < 1.0)) {
    IER = 1;
    return;
  }
  if (KP >= 0.999999999) {
    K = kPi / (1 + KP);
    return;
  }
  // The means meet quadratically: a few steps for any modulus the doubles
  // hold; the cap only ends a loop that cannot meet.
  double a = 1, b = KP, s = 1 + KP;
  int steps = 0;
  do {
    b = std::sqrt(a * b);
    a = s / 2;
    s = a + b;
    if (++steps > kMeanSteps) {
      IER = 1;
      return;
    }
  } while (a - b > 1.0e-9 * a);
  K = kPi / s;
}

void ELLE(double& E, double KP, int& IER) {
  IER = 0;
  const double x = KP <= 1.0e-35 ? 0.0 : KP * KP;
  if (x == 0.0) {
    E = 1.0;
    return;
  }
  double g = x, a = 1 + x, s = 2 * x, c = 1, b = 2, n = 0;
  for (int steps = 1;; ++steps) {
    // A negative product, or one that is not a number (a modulus that is
    // not one), never meets the stop test.
    if (!(g >= 0) || steps > kMeanSteps) {
      IER = 1;
      return;
    }
    const double t = 2 * std::sqrt(g);
    n = b + t;
    s = 2 * (s + c * t);
    c = a;
    a = a + s / n;
    if (t / b >= 0.999999995) break;
    g = b * t;
    b = n;
  }
  E = (kPi / 2) * a / n;
}

namespace {

// The descending arithmetic-geometric means of a parameter EMC (after the
// change to a positive parameter where EMC is negative): they depend on
// the parameter alone, which is one for all points of a wave.
struct MeanSequence {
  bool valid = false;
  std::uint64_t emc = 0;  // bits of the parameter asked for
  bool neg = false;
  double d = 1.0;         // factor on the argument of a negative parameter
  double em[14] = {}, en[14] = {};
  double c = 1.0;
  int l = 1;
};

const MeanSequence& mean_sequence(double EMC) {
  static MeanSequence q;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(EMC);
  if (q.valid && q.emc == bits) return q;
  q.valid = true;
  q.emc = bits;
  q.neg = EMC < 0.0;
  q.d = 1.0;
  if (q.neg) {
    q.d = std::sqrt(1 - EMC);
    EMC = -EMC / (1 - EMC);
  }
  double a = 1, c = 1;
  int l = 1;
  for (l = 1; l <= 13; ++l) {
    q.em[l] = a;
    const double e = std::sqrt(EMC);
    q.en[l] = e;
    c = 0.5 * (a + e);
    if (std::fabs(a - e) <= 1.0e-9 * a) break;
    EMC = a * e;
    a = c;
  }
  q.l = l > 13 ? 13 : l;
  q.c = c;
  return q;
}

// The last point's functions: the member loads ask for the surface at a
// point and then for the kinematics there, at the same argument.
struct LastElliptic {
  bool valid = false;
  std::uint64_t u = 0, emc = 0;
  double sn = 0, cn = 0, dn = 0;
};
constinit LastElliptic gLastElliptic;

}  // namespace

void reset_cnoidal_memo() { gLastElliptic = LastElliptic{}; }

void JACELL(double& SN, double& CN, double& DN, double U, double EMC) {
  if (EMC == 0.0) {
    SN = std::tanh(U);
    CN = DN = 1.0 / std::cosh(U);
    return;
  }
  LastElliptic& last = gLastElliptic;
  const std::uint64_t ubits = std::bit_cast<std::uint64_t>(U), ebits = std::bit_cast<std::uint64_t>(EMC);
  if (last.valid && last.u == ubits && last.emc == ebits) {
    SN = last.sn;
    CN = last.cn;
    DN = last.dn;
    return;
  }
  const MeanSequence& q = mean_sequence(EMC);
  if (q.neg) U *= q.d;
  double a = 1, c = q.c;
  DN = 1;
  U *= c;
  SN = std::sin(U);
  CN = std::cos(U);
  if (SN != 0.0) {
    a = CN / SN;
    c *= a;
    for (int i = q.l; i >= 1; --i) {
      const double b = q.em[i];
      a *= c;
      c *= DN;
      DN = (q.en[i] + a) / (b + a);
      a = c / b;
    }
    a = 1.0 / std::sqrt(c * c + 1.0);
    SN = SN >= 0.0 ? a : -a;
    CN = c * SN;
  }
  if (q.neg) {
    const double t = DN;
    DN = CN;
    CN = t;
    SN /= q.d;
  }
  last = {true, ubits, ebits, SN, CN, DN};
}

void CNSURF(float THETA, double& ETA) {
  CnoidalBlock& b = gCnoidalBlock;
  const double u = 2 * b.K * THETA / (2 * kPi);
  JACELL(b.sn, b.cn, b.dn, u, b.m1);
  ETA = b.H * b.cn * b.cn - b.A;
}

void CNKIN(double Y, double ZW) {
  const CnoidalBlock& b = gCnoidalBlock;
  StreamFunctionBlock& o = gStreamFunctionBlock;
  const double d = b.d, H = b.H, y = Y;
  const double eta = ZW - d;
  const double c0 = std::sqrt(b.g * d), c = b.L / b.T, r = b.K / b.L;
  const double S2 = b.sn * b.sn, C2 = b.cn * b.cn, D2 = b.dn * b.dn, P = b.sn * b.cn * b.dn;
  const double m = 1 - b.m1;
  const double E1 = 4 * H * r * P;
  const double E2 = 8 * H * r * r * (S2 * D2 - (D2 - m * S2) * C2);
  const double E3 = 64 * H * r * r * r * P * (D2 - m * (S2 - C2));
  const double G = (9 * D2 - m * (S2 - C2)) * C2 * S2 * m + D2 * D2 * (S2 - C2) -
                   (S2 * S2 + C2 * C2) * m * D2;
  const double E4 = -128 * H * r * r * r * r * G;
  const double bb = 1 / d - eta / (2 * d * d);
  const double p = d / 3 - y * y / (2 * d);
  const double s = d - y * y / (2 * d);
  const double u = c0 * (eta / d - eta * eta / (4 * d * d) + p * E2);
  const double w = y * c0 * (E1 * bb - s * E3 / 3);
  const double ut = c * c0 * (E1 * bb - p * E3);
  const double ux = c0 * (p * E3 - E1 * bb);
  const double uy = -y * c0 * E2 / d;
  const double wbr = bb * E2 - E1 * E1 / (2 * d * d) + s * E4 / 3;
  const double wt = y * c * c0 * wbr;
  const double wx = -y * c0 * wbr;
  const double wy = -c0 * ((d + y * y / (2 * d)) * E3 / 3 - E1 * bb);
  o.u = u;
  o.w = w;
  o.ax = ut + u * ux + w * uy;
  o.az = wt + u * wx + w * wy;
}

namespace {

void cnod_error(int ierr, int ik, int ie) {
  ListingWrite(3, "(/,A,/,A,I4)", " *** ERROR RETURN FROM CNOD83", "     ERROR FLAG = ", ierr);
  switch (ierr) {
    case -1: ListingWrite(1, "(A,2I4)", "     ERROR RETURN FROM ELLIPTIC INTEGRALS: ", ik, ie); break;
    case -2: ListingWrite(1, "(A)", "     NO CNOIDAL WAVE EXISTS WITH THESE PROPERTIES"); break;
    case -3: ListingWrite(1, "(A)", "     SOLUTION DID NOT CONVERGE IN 20 ITERATIONS"); break;
    default: break;
  }
}

}  // namespace

void CNOD83(int IWAVE, int& IERR) {
  const int lev = gPrintControlBlock.traceLevel;
  if (lev >= 4) ListingWrite(1, "(A)", " ENTERING SUBROUTINE CNOD83");
  if (lev >= 5) ListingWrite(2, "(A,/,A,I5)", "    WITH INPUT PARAMETER:", "    IWAVE=", IWAVE);
  const int ierrIn = IERR;
  WaveTable& w = gWaveTable;
  CnoidalBlock& b = gCnoidalBlock;
  b.H = w.WAVE(IWAVE, 2);
  b.T = w.WAVE(IWAVE, 3);
  b.d = DEPTH;
  b.g = gEnvironmentConstants.gravity;
  b.formulation = 1;
  if (lev < 0)
    ListingWrite(1, "(A,A,1PE12.4)", " CNOD83: ESTIMATED MIN PERIOD FOR THIS ", "DEPTH (SEC) =",
                 7 * std::sqrt(b.d / b.g));

  int ierr = 0, ik = 0, ie = 0;
  double KP = 0.5;
  double prev = gPrintControlBlock.largeReal;
  int count = 0;
  for (;;) {
    double F = 0, DF = 0;
    CNRES(KP, F, DF, b.formulation);
    const double next = KP - F / DF;
    if (F > 1.0e-4) {
      // KP reaches 0 after some hundred reductions, where the residual
      // of a finite wave is large and negative.
      if (!(KP > 0.0)) {
        ierr = -2;
        break;
      }
      KP /= 10;
      continue;
    }
    if (next < 0.0 && lev < 0) ListingWrite(1, "(A,1PE12.4)", " CNOD83: NEXT TRIAL K'.GT.0., K'=", next);
    // The complementary modulus lies in (0, 1]: a trial outside it, or one
    // that is not a number, has left the range of cnoidal waves.
    if (!(next > 0.0 && next <= 1.0)) {
      ierr = -2;
      break;
    }
    if (std::fabs(1 - next / KP) <= 1.0e-4) {
      KP = next;
      const double q = b.H * KP * KP / (1 - KP * KP);
      double K = 0, E = 0;
      ELLK(K, KP, ik);
      ELLE(E, KP, ie);
      if (ik != 0 || ie != 0) {
        ierr = -1;
        break;
      }
      const double Hq = b.H + q;
      b.L = std::sqrt((16.0 / 3.0) * b.d * b.d * b.d / Hq) * K;
      b.A = E * Hq / K - q;
      b.m1 = KP * KP;
      b.K = K;
      b.yt = b.d - b.A;
      w.WACO(IWAVE, 1) = static_cast<float>(b.L);
      w.WACO(IWAVE, 2) = static_cast<float>(b.A);
      w.WACO(IWAVE, 3) = static_cast<float>(b.m1);
      w.WACO(IWAVE, 4) = static_cast<float>(b.K);
      w.WACO(IWAVE, 5) = static_cast<float>(b.yt);
      double eta = 0;
      CNSURF(0.0f, eta);
      w.crestElevation(IWAVE) = static_cast<float>(eta);
      CNSURF(static_cast<float>(kPi), eta);
      w.troughDepth(IWAVE) = static_cast<float>(-eta);
      break;
    }
    if (++count > 20) {
      ierr = -3;
      break;
    }
    if (std::fabs(F) > prev) {
      ierr = -2;
      break;
    }
    prev = std::fabs(F);
    KP = next;
  }
  IERR = ierr < 0 ? ierr : ierrIn;
  if (IERR < 0) cnod_error(IERR, ik, ie);
  if (lev >= 6) ListingWrite(2, "(A,/,A,I4)", "    WITH OUTPUT PARAMETER:", "    IERR=", IERR);
  if (lev >= 4) ListingWrite(1, "(A)", " LEAVING SUBROUTINE CNOD83");
}
