// Coefficients of the API current-wave model: steady-flow drag by relative
// roughness and section, wake encounter amplification by Keulegan-Carpenter
// number and current over wave velocity, inertia by Keulegan-Carpenter
// number. Computed in double precision.
#include <algorithm>
#include <cmath>

#include "input/run_blocks.h"
#include "memberloads/load_pass_tables.h"
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "waves/point_kinematics.h"
#include "waves/wave_services.h"

// Turns roughness, orbital velocity, current and apparent period at a load point into drag and
// inertia coefficients. CAPI84 collects the member and wave state and hands it to CPIP84, which
// takes steady drag from the roughness curve, then forms KC, then the wake factor, and multiplies
// them. That order matters because wake factor and inertia both depend on KC. The curve here is
// linear in the logarithm of RR: RR = 0.001 gives a = 3 and 0.79 + 0.3 * 0.301 = 0.88.
double APCD84(double RR) {
  if (RR <= 1.0e-6) return 0.6;
  const double a = std::log10(RR) + 6.0;
  if (a < 1.0) return 0.6 + 0.02 * a;
  if (a < 2.0) return 0.62 + 0.06 * (a - 1.0);
  if (a < 2.699) return 0.68 + 0.157 * (a - 2.0);
  if (a < 3.398) return 0.79 + 0.3 * (a - 2.699);
  if (a < 4.477) return 1.0 + 0.0927 * (a - 3.398);
  return 1.1;
}

void APDN84(double* CDS, double* factors) {
  CDS[0] = CDS[1] = 0.6;
  factors[0] = factors[1] = 1.0;
}

void APMN84(double* CM0, double* factors) {
  CM0[0] = CM0[1] = 2.0;
  factors[0] = factors[1] = 1.0;
}

double APCM84(double KC, double CDS0) {
  if (KC < 3.0) return 2.0;
  // Inertia falls with KC down to a floor that is lower for rougher members. KC = 13 gives 1.56 on
  // the slope: with CDS0 = 0.66 the floor of 1.6 wins, with CDS0 = 1.1 the floor is 1.204 and 1.56
  // stands.
  return std::max(2.0 - 0.044 * (KC - 3.0), 1.6 - 0.9 * (CDS0 - 0.66));
}

double APWB84(double KC, double CDS) {
  const double q = KC / CDS;
  if (KC >= 12.0) {
    if (q >= 10.0 && q < 20.0) return 1.5 - 0.024 * (q - 10.0);
    // A q below 10 would land here too, but CDS lies between 0.6 and 1.1 in this model, so a KC of
    // 12 or more gives q of at least 10.9.
    if (q < 40.0) return 1.26 - 0.008 * (q - 20.0);
    if (q < 60.0) return 1.1 - 0.003 * (q - 40.0);
    if (q < 100.0) return 1.04 - 0.001 * (q - 60.0);
    return 1.0;
  }
  // Value at KC = 12, from which the lower branches are measured so that the curve joins there.
  // CDS = 0.6 gives 1.26 here, then 0.76 at KC = 7, 0.26 at KC = 1 and 1.76 at KC = 0.
  const double w12 = 1.5 - 0.024 * (12.0 / CDS - 10.0);
  if (KC >= 2.0) return w12 + 0.1 * (KC - 12.0);
  if (KC >= 0.75) return w12 - 1.0;
  return w12 - 1.0 - 2.0 * (KC - 0.75);
}

double APRW84(double KC, double CDS, double r, double VNS, double TAPP, double D) {
  const double B = VNS * TAPP / (CDS * D);
  if (std::fabs(r) > 1.0 || B > 4.0) return 1.0;
  double c = 0.0;
  if (r > 0.4)
    c = 0.0;
  else if (r > -0.3)
    c = 1.0 - 2.5 * r;
  else
    c = 2.5 + 2.5 * r;
  // Fades the wake effect from full at B = 0.5 to none at B = 4, where the early return takes over
  // without a jump; B = 2.25 halves it.
  const double d = B >= 0.5 ? 8.0 / 7.0 - (2.0 / 7.0) * B : 1.0;
  return 1.0 + (APWB84(KC, CDS) - 1.0) * c * d;
}

void CPIP84(double RR, std::string_view SECTN, double VIS, double VNS, double ANG, double ANGLIM, double U0,
            double TAPP, double D, double* CDS, double* CM0, double& KC, double* RW, double* DD, double* DI,
            double* CD, double* CM) {
  const double cds0 = APCD84(RR);
  if (rtrim(SECTN) == "GPIPE") {
    CDS[0] = CDS[1] = cds0;
    CM0[0] = CM0[1] = 2.0;
    DD[0] = DD[1] = DI[0] = DI[1] = D;
  } else {
    double fd[2], fi[2];
    APDN84(CDS, fd);
    APMN84(CM0, fi);
    DD[0] = fd[0] * D;
    DD[1] = fd[1] * D;
    DI[0] = fi[0] * D;
    DI[1] = fi[1] * D;
  }
  if (ANGLIM >= ANG) {
    const double r = U0 > 1.0e-5 ? VIS / U0 : 10.0;
    if (std::fabs(r) < 1.0) {
      const double kc0 = 2.0 * U0 * TAPP / D;
      // With r = 0 theta is pi/2 and KC equals kc0; r near 1 gives theta near pi and four times
      // kc0, and r near -1 takes KC towards zero.
      const double theta = std::atan2(std::sqrt(1.0 - r * r), -r);
      KC = kc0 * (1.0 + r) * 2.0 * theta / 3.14159265358979323846;
      for (int i = 0; i < 2; ++i) RW[i] = APRW84(KC, CDS[i], r, VNS, TAPP, D);
    } else {
      // Current at least as strong as the orbital velocity, or no orbital velocity: no wake
      // factor, and KC = 100 drives APCM84 down to its roughness floor.
      RW[0] = RW[1] = 1.0;
      KC = 100.0;
    }
    const double cms = APCM84(KC, cds0);
    for (int i = 0; i < 2; ++i) {
      CD[i] = RW[i] * CDS[i];
      CM[i] = CM0[i] * cms / 2.0;
    }
  } else {
    RW[0] = RW[1] = 1.0;
    KC = 0.0;
    for (int i = 0; i < 2; ++i) {
      CD[i] = CDS[i];
      CM[i] = CM0[i] * CM0[0] / 2.0;
    }
  }
}

void CAPI84(const float* XYZS, float* DI, float* DD, int& IERR) {
  CurrentMemberState& s = gCurrentMemberState;
  MemberLoadWorkBlock& w = gMemberLoadWorkBlock;
  const RunControlBlock& run = gRunControlBlock;
  float um0 = 0.0f;
  int ierr = 0;
  WUM084(XYZS, um0, ierr);
  if (ierr < 0) {
    IERR = ierr;
    return;
  }
  w.UM0 = um0;
  double vn = w.VN, vi = w.VI;
  if (run.apiCurrentSwitch < 0) vn = vi = 0.0;
  const int iw = gMemberLoopControl.IW;
  const bool crest = s.ICREST == 1;
  // The orbital velocity reverses in the trough, so the in-line current changes sign to stay
  // relative to it.
  double vis = crest ? vi : -vi;
  double tapp = 0.0;
  if (iw >= 1 && iw <= 3000) tapp = crest ? gWaveTable.crestDuration(iw) : gWaveTable.troughDuration(iw);
  const double D = static_cast<double>(s.DIA) + 2.0 * s.HMGRW;
  const double rr = s.HROUGH / D;
  // A limit of -1 lies below a non-negative incidence angle, so the wake test in CPIP84 fails and
  // the steady coefficients apply.
  const double anglim = run.apiWakeSwitch < 0 ? -1.0 : run.apiWakeAngle;
  const int ibelm = s.IBELM;
  const MemberNodeTables& m = gMemberNodeTables;
  const std::string_view section =
      ibelm >= 1 && ibelm <= static_cast<int>(m.SECTYP.size()) ? m.SECTYP[static_cast<size_t>(ibelm - 1)].view()
                                                                  : std::string_view();
  double cds[2], cm0[2], kc = 0.0, rw[2], dd[2], di[2], cd[2], cm[2];
  CPIP84(rr, section, vis, vn, w.ANGINC, anglim, um0, tapp, D, cds, cm0, kc, rw, dd, di, cd, cm);
  s.CD(1) = static_cast<float>(cd[0]);
  s.CD(2) = 0.0f;
  s.CD(3) = static_cast<float>(cd[1]);
  s.CM(1) = static_cast<float>(cm[0]);
  s.CM(2) = 0.0f;
  s.CM(3) = static_cast<float>(cm[1]);
  w.KC = static_cast<float>(kc);
  for (int i = 1; i <= 2; ++i) {
    w.CDS(i) = static_cast<float>(cds[i - 1]);
    w.CM0(i) = static_cast<float>(cm0[i - 1]);
    w.RW(i) = static_cast<float>(rw[i - 1]);
    DI[i - 1] = static_cast<float>(di[i - 1]);
    DD[i - 1] = static_cast<float>(dd[i - 1]);
  }
}
