// Deterministic wave set-up of a water depth.
#include "waves/wave_setup.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "frame/page.h"
#include "input/run_blocks.h"
#include "waves/member_state.h"
#include "numerics/root_finder.h"
#include "platform/block.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "platform/text.h"
#include "waves/cnoidal.h"
#include "waves/linear_dispersion.h"
#include "waves/newwave.h"
#include "waves/point_kinematics.h"
#include "waves/stokes5.h"
#include "waves/stream_function.h"
#include "input/input_services.h"
#include "waves/wave_services.h"

// WMAX83 copies the first five WACO columns of a wave's linear equivalent here, before the wave's
// own theory is set up.
constinit AiryEquivalentTable gAiryEquivalentTable;
// SURT83 sizes and fills these anew for each depth, one column per sea state.
constinit SurfaceProfileArrays gSurfaceProfileArrays;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Module data of the set-up: label of the last set-up wave and the profile
// handed to the apparent-period residual.
struct SetupScratch {
  // Ten characters wide, to match the A10 field of the listing rows.
  Text<10> label;
  int npts = 0;
  // Heights above the sea bed, rising from 0 to the still-water level, with the in-line current
  // speeds in u. CPRS83 takes only the wave length as its argument, so APPT83 must store the
  // profile, T, g and d here before the first call.
  double z[30] = {};
  double u[30] = {};
  double T = 0.0;
  double g = 0.0;
  double d = 0.0;
};
constinit SetupScratch gScratch;

constexpr std::string_view kTitle =
    " D E T E R M I N I S T I C   W A V E   C H A R A C T E R I S T I C S :";
constexpr std::string_view kHead1 =
    "                 WAVE     WAVE                           DEPTH TO    WAVE HEIGHT TO    "
    "WAVE       WAVE      HALF WAVE   HALF WAVE";
constexpr std::string_view kHead2 =
    " WAVE   WAVE     PERIOD   PERIOD    WAVE       WAVE     WAVE LENGTH    WAVE LENGTH    "
    "CREST      TROUGH      DURATION    DURATION";
constexpr std::string_view kHead3 =
    "  NO   THEORY    ACTUAL  APPARENT  HEIGHT     LENGTH       RATIO          RATIO      "
    "ELEVATION   ELEVATION     CREST       TROUGH";

// Also called after each failure block, so that the rows that follow stand under headings again.
void print_headings() { ListingWrite(7, "(/,A,/,/,A,/,/,A,/)", kHead1, kHead2, kHead3); }

constexpr std::string_view kExceeds = " EXCCEDS HEIGHT OF BREAKING WAVE ";
constexpr std::string_view kDeepLimit =
    "     WHICH IS  0.142 TIMES WAVE LENGTH (DEEP WATER BREAKING LIMIT, AIRY THEORY)";
constexpr std::string_view kShallowLimit =
    "     WHICH IS  0.78  TIMES WATER DEPTH (SHALLOW WATER BREAKING LIMIT)";
constexpr std::string_view kFiniteLimit =
    "     WHICH IS  0.142 TIMES WAVE LENGTH "
    "(FINITE WATER DEPTH BREAKING LIMIT, ACTUAL WAVE THEORY)";

// Used when OPT10 is not 0: the wave exceeds a limit but is still set up. With OPT10 equal to 0
// the same excess is a failure status instead.
void breaking_warning(float H, int i, float limit, std::string_view which) {
  ListingWrite(3, "(/,A,F9.3,A,I4,A,A,F9.3,/,A)", "*** WARNING ***: WAVE HEIGHT", H, "(IWAVE= ", i, ")",
               kExceeds, limit, which);
}

// Everything a failing wave needs for its error block.
struct Failure {
  // 0 is success; -1 a theory or linear set-up that failed; -2, -3 and -4 the deep, shallow and
  // finite-depth breaking limits; -5 an unknown theory; -6 no apparent period; -7 no crest
  // duration; -8 an unusable current table.
  int status = 0;
  float limit = 0.0f;
  int ier = 0;     // status of the failing routine (-7, -8)
  int icur = 0;    // current table (-6, -8)
  float L0 = 0.0f; // starting length (-6)
};

// Status -1 has no case of its own and gets only the general lines. T is the apparent period if
// the wave failed after that had replaced the actual one.
void failure_block(const Failure& f, int i, float T, float H, int ITHEO) {
  ListingWrite(7, "(A,/,A,I4,/,/,A,I5,/,A,F10.3,/,A,F10.3,/,A,I3)", " *** WARNING FROM SEAD83",
               "     ERROR FLAG = ", f.status, "        WAVE INDEX  : IWAVE = ", i,
               "        WAVE PERIOD : T     = ", T, "        WAVE HEIGTH : H     = ", H,
               "        THEORY FLAG : ITHEO= ", ITHEO);
  switch (f.status) {
    case -2: case -3: case -4:
      ListingWrite(2, "(A,F9.3,A,I4,A,A,F9.3,/,A)", "     WAVE HEIGTH ", H, "(IWAVE= ", i, ")", kExceeds,
                   f.limit, f.status == -2 ? kDeepLimit : f.status == -3 ? kShallowLimit : kFiniteLimit);
      break;
    case -5: ListingWrite(1, "(A,I4)", "     UNKNOWN THEORY FLAG, ITHEO=", ITHEO); break;
    case -6:
      ListingWrite(1, "(A,A,I4,A,F10.3)", "     NOT ABLE TO CALCULATE APPARENT WAVE PERIOD USING",
                   " CURRENT TABLE WITH INDEX", f.icur, ", AND WAVELENGTH ", f.L0);
      break;
    case -7:
      ListingWrite(2, "(A,/,A,I4)", "     NOT ABLE TO CALCULATE HALF WAVE PERIOD ",
                   "     ERROR RETURN FROM SUBROUTINE T2CT2T, IER =", f.ier);
      break;
    case -8:
      ListingWrite(2, "(A,I4,/,A,I4)", "     ERROR RETURN FROM SUBROUTINE INLCUR, IER =", f.ier,
                   "     ERROR IN SPECIFICATION OF CURRENT NO ", f.icur);
      break;
    default: break;
  }
  ListingWrite(1, "(A)", " CHECK YOUR INPUT PARAMETERS");
}

// Steps of one wave that may fail: the breaking limits against L0 and
// DEPTH and the set-up by theory. Returns the failure status (0 success).
int check_and_set_up(int i, int ITHEO, float H, float T, bool& marked, bool& setUp,
                     Failure& f) {
  // Cleared on each call, because SEAD83 calls a second time when a current changes the period. A
  // calm sea returns with it false, and SEAD83 handles theory 9 before it looks at the flag.
  setUp = false;
  if (ITHEO == 9) return 0;
  const int opt10 = gSpecialOptions.OPT[9];
  const float g = gEnvironmentConstants.gravity;
  // Deep-water length of linear theory. With g = 9.81 and T = 10 it is 156.1, so the first limit
  // on H is 22.2. The length in the actual depth is known only after the set-up, and SEAD83 tests
  // H against that one later.
  const float L0 = g * T * T / static_cast<float>(2 * kPi);
  if (H > 0.142f * L0) {
    f.limit = 0.142f * L0;
    if (opt10 == 0) return -2;
    breaking_warning(H, i, f.limit, kDeepLimit);
    marked = true;
  }
  // A depth of 20 gives a limit of 15.6. With OPT10 set, one wave can get both warnings.
  if (H > 0.78f * DEPTH) {
    f.limit = 0.78f * DEPTH;
    if (opt10 == 0) return -3;
    breaking_warning(H, i, f.limit, kShallowLimit);
    marked = true;
  }
  // An Airy wave runs on from here into WMAX83, which then only copies the coefficients just made,
  // and leaves through the default of the switch with setUp true.
  if (ITHEO == 1) {
    int ierr = 0;
    AIRY83(i, ierr);
    if (ierr < 0) return -1;
    gScratch.label = "   AIRY   ";
    setUp = true;
  }
  int ier = 0;
  // Has to come before the theory routine: it computes the linear equivalent in the wave's own
  // WACO row, which would otherwise overwrite the coefficients of the theory.
  WMAX83(i, ITHEO, ier);
  if (ier < 0) return -1;
  switch (ITHEO) {
    case 5: STOK83(i, ier); gScratch.label = "STOKES 5TH"; break;
    case 6: SSFN83(i, ier); gScratch.label = "STREAM FUN"; break;
    case 7: CNOD83(i, ier); gScratch.label = " CNOIDAL  "; break;
    case 8: EVAI83(i, ier); gScratch.label = " NEWWAVE  "; break;
    // An unknown theory is not reported here. setUp stays false, and SEAD83 turns that into status
    // -5.
    default: return 0;
  }
  if (ier < 0) return -1;
  setUp = true;
  return 0;
}

// Speed of level l of current table t in the direction DIR (degrees).
double level_speed(int t, int l, float DIR) {
  const CurrentTables& c = gCurrentTables;
  if (nint_sat(c.flag(t)) == 1) return c.VX(l, t);
  const double a = DIR * kPi / 180.0;
  return c.VX(l, t) * std::cos(a) + c.VY(l, t) * std::sin(a);
}

// Two levels at the same height give the first speed, which avoids a division by zero.
double lerp_at(double z, double za, double ua, double zb, double ub) {
  return zb == za ? ua : ua + (ub - ua) * (z - za) / (zb - za);
}

}  // namespace

// Finds when the surface at the origin first falls through still water after the crest at time 0,
// by stepping forward to a bracket and then by regula falsi. IER is -1 when WSUR84 fails, -2 when
// no crossing is found up to T/2 and -3 when the step budget is spent; TC and TT are then left as
// they were.
void T2CT2T(int IW, float T, int ITHEO, float DEPTH_, float H, float& TC, float& TT, int& IER) {
  IER = 0;
  // The tank is switched off during the search. Failures leave the loops by break and not by
  // return, so the saved value is put back on every path.
  const int tankSaved = gTankParameters.tankGiven;
  gTankParameters.tankGiven = 0;
  // WSUR84 receives only a point and a level, so the wave has to be handed over in these shared
  // blocks. They keep these values after the return.
  gMemberLoopControl.IW = IW;
  gMemberLoopControl.IWTHE = ITHEO;
  gCurrentMemberState.H = H;
  gCurrentMemberState.T = T;
  gCurrentMemberState.CBETA = 1.0f;
  gCurrentMemberState.SBETA = 0.0f;
  const float origin[3] = {0.0f, 0.0f, 0.0f};
  bool failed = false;
  // Surface elevation above still water at time t. A failure is passed on through the captured
  // flag, which has to be tested after each call before the value is used.
  auto f = [&](float t) {
    gCurrentMemberState.TIME = t;
    float zw = DEPTH_;
    int ierr = 0;
    WSUR84(origin, zw, ierr);
    if (ierr < 0) failed = true;
    return zw - DEPTH_;
  };

  float crossing = 0.0f;
  // Declared outside the loop, so the budget of 50 is shared by all rounds.
  int secantSteps = 0;
  for (int N = 4;; ++N) {
    const float f0 = f(0.0f);
    if (failed) { IER = -1; break; }
    // A thousandth of the crest elevation: 0.005 for a crest of 5.
    const float tol = f0 / 1000.0f;
    float step = T / N;
    float tp = 0.0f, fp = f0;
    float tu = 0.0f, fu = 0.0f;
    bool found = false, bracketed = false;
    bool halved = false;
    while (!found && !bracketed) {
      const float t = tp + step;
      // Past T/2, or the halved steps no longer move on (they only approach
      // 2T/N, which a later crossing lies beyond): no down-crossing. The
      // first time of a round is always tried: for a period of 0 (a calm
      // sea) it is the crossing itself, found with the tolerance 0.
      if (t > 0.5f * T) { IER = -2; break; }
      if (halved && !(t > tp && step > 1.0e-6f * T)) { IER = -2; break; }
      const float ft = f(t);
      if (failed) { IER = -1; break; }
      if (std::fabs(ft) <= tol) {
        crossing = t;
        found = true;
      } else if (ft <= 0.0f) {
        tu = t;
        fu = ft;
        bracketed = true;
      } else {
        // Still above water: move on with half the step. For T = 10 and N = 4 the times are 2.5,
        // 3.75, 4.375 and so on towards 5.
        step *= 0.5f;
        tp = t;
        fp = ft;
        halved = true;
      }
    }
    if (IER < 0 || found) break;
    // Regula falsi between (tp, fp) above and (tu, fu) below still water.
    while (fp - fu >= tol) {
      // Zero of the straight line through both ends. With 2 at time 2 and -1 at time 3 it gives
      // 8/3. The replacement below keeps fp positive and fu negative, so the crossing stays
      // enclosed.
      const float ts = (fp * tu - tp * fu) / (fp - fu);
      const float fs = f(ts);
      if (failed) { IER = -1; break; }
      if (++secantSteps > 50) { IER = -3; break; }
      if (std::fabs(fs) <= tol) { crossing = ts; found = true; break; }
      if (fs > 0.0f) { tp = ts; fp = fs; } else { tu = ts; fu = fs; }
    }
    if (IER < 0 || found) break;
    // A restart also counts against the step budget, so a search whose
    // bracket ends cannot be told apart ends instead of restarting forever.
    if (++secantSteps > 50) { IER = -3; break; }
  }
  gTankParameters.tankGiven = tankSaved;
  if (IER < 0) return;
  // The crest is taken as symmetric about time 0, so it lasts twice the crossing time. T = 10 with
  // a crossing at 2.3 gives 4.6 for the crest and 5.4 for the trough.
  TC = 2.0f * crossing;
  TT = T - TC;
}

// Cuts a current table to the water column, so that the profile starts at height 0 and ends at
// DEPTH_. ZU needs 60 places: 30 heights, then 30 speeds. For a depth of 100 and levels -10, 50,
// 120 with speeds 0, 0.6, 1.3 the result is 0, 50, 100 with 0.1, 0.6, 1.1. IER is -1 for a bad
// table number or fewer than two levels, -2 if the table starts above the bed, and -3 if it ends
// below the surface or has too many levels.
void INLCUR(int ICUR, float DIR, float DEPTH_, int& NPTS, double* ZU, int& IER) {
  IER = 0;
  NPTS = 0;
  if (ICUR < 1 || ICUR > CurrentTables::kTables) { IER = -1; return; }
  const CurrentTables& c = gCurrentTables;
  const int n = std::min(c.nLevels(ICUR), 30);
  if (n < 2) { IER = -1; return; }
  // Levels this close to the bed or the surface count as lying on it: 0.0001 for a depth of 100.
  const double tol = 1.0e-6 * DEPTH_;
  double* z = ZU;
  double* u = ZU + 30;
  int below = 0;  // last level below the sea bed
  int top = 0;    // first level at or above the still-water level
  int last = 0;   // last level at or above the sea bed before top
  // Relies on levels that rise with l: the scan stops at the first one that reaches the surface,
  // and a level below the bed discards the points gathered so far.
  for (int l = 1; l <= n; ++l) {
    const double zl = c.Z(l, ICUR);
    const double ul = level_speed(ICUR, l, DIR);
    if (zl >= DEPTH_ - tol) { top = l; break; }
    if (zl <= -tol) {
      below = l;
      NPTS = 0;
      last = 0;
    } else if (zl < tol) {
      NPTS = 1;
      z[0] = 0.0;
      u[0] = ul;
      last = l;
    } else {
      if (NPTS == 0) {
        // The first level inside the water needs a level below the bed to interpolate the speed at
        // height 0; nothing is extrapolated downwards.
        if (below == 0) { IER = -2; return; }
        z[0] = 0.0;
        u[0] = lerp_at(0.0, c.Z(below, ICUR), level_speed(ICUR, below, DIR), zl, ul);
        NPTS = 1;
      }
      // Keeps the thirtieth place for the surface point added at the end. A further height would
      // run into the speeds, which start at ZU + 30.
      if (NPTS >= 29) { IER = -3; return; }
      z[NPTS] = zl;
      u[NPTS] = ul;
      ++NPTS;
      last = l;
    }
  }
  if (top == 0) { IER = -3; return; }
  const double zt = c.Z(top, ICUR);
  const double ut = level_speed(ICUR, top, DIR);
  if (NPTS == 0) {
    // Neither a sea-bed level nor an inside level: the bed lies between the
    // last level below it and the top level.
    if (below == 0) { IER = -2; return; }
    z[0] = 0.0;
    u[0] = lerp_at(0.0, c.Z(below, ICUR), level_speed(ICUR, below, DIR), zt, ut);
    NPTS = 1;
    last = 0;
  }
  double usurf = ut;
  // A top level on the surface supplies its own speed. A higher one is interpolated with the last
  // level below the surface, or with the bed point if there is none.
  if (std::fabs(zt - DEPTH_) > tol) {
    const double za = last > 0 ? c.Z(last, ICUR) : z[NPTS - 1];
    const double ua = last > 0 ? level_speed(ICUR, last, DIR) : u[NPTS - 1];
    usurf = lerp_at(DEPTH_, za, ua, zt, ut);
  }
  z[NPTS] = DEPTH_;
  u[NPTS] = usurf;
  ++NPTS;
}

// Residual whose zero is the wave length in the current: the speed L/T seen by a fixed observer,
// less the linear phase speed in still water, less the equivalent uniform current. That current is
// the profile averaged with the weight 2k cosh(2kz) / sinh(2kd), which sums to 1 over the depth,
// so a uniform current gives its own speed.
double CPRS83(double& L) {
  const double k = 2 * kPi / L;
  const double d = gScratch.d;
  const double K = 2 * k, D = K * d;
  // The hyperbolic functions are written as exponentials scaled by exp(-D). Inside the water the
  // exponents are not positive, so short waves in deep water do not overflow.
  const double denom = 1.0 - std::exp(-2 * D);
  double ueq = 0.0;
  for (int i = 0; i + 1 < gScratch.npts; ++i) {
    const double za = gScratch.z[i], zb = gScratch.z[i + 1];
    const double ua = gScratch.u[i], ub = gScratch.u[i + 1];
    // A layer without thickness adds nothing to the integral and would divide by zero in the
    // slope.
    if (zb == za) continue;
    const double s = (ub - ua) / (zb - za);
    auto P = [&](double z) { return std::exp(K * z - D); };
    auto M = [&](double z) { return std::exp(-(K * z + D)); };
    // Exact integral of the weight times a speed that is linear within the layer, by parts: the
    // end values first, then the slope term.
    ueq += ((P(zb) - M(zb)) * ub - (P(za) - M(za)) * ua -
            (s / K) * ((P(zb) + M(zb)) - (P(za) + M(za)))) / denom;
  }
  return L / gScratch.T - std::sqrt(gScratch.g * std::tanh(k * d) / (2 * kPi * L)) * L - ueq;
}

// Solves CPRS83 for the wave length L at the actual period T, then takes TAPP as the period that a
// linear wave of that length has in still water. Unlike the other routines here it reports failure
// with a positive IER, and L, TAPP and UEQ are then not set.
void APPT83(double L0, double D, double G, double T, int NPTS, const double* ZU, double& L,
            double& TAPP, double& UEQ, int& IER) {
  IER = 0;
  // The clamp keeps the copy within the 30 places of the scratch arrays.
  gScratch.npts = std::clamp(NPTS, 0, 30);
  for (int i = 0; i < gScratch.npts; ++i) {
    gScratch.z[i] = ZU[i];
    gScratch.u[i] = ZU[30 + i];
  }
  gScratch.T = T;
  gScratch.g = G;
  gScratch.d = D;
  double a = L0 / 2, b = 2 * L0;
  double fa = CPRS83(a), fb = CPRS83(b);
  bool done = false;
  if (fa == 0.0) { L = a; done = true; }
  else if (fb == 0.0) { L = b; done = true; }
  else if (fa * fb < 0.0) { L = RTBRNT(a, b, CPRS83, 1.0e-5); done = true; }
  else {
    // No change of sign between L0/2 and 2 L0: extend towards the end with the smaller residual,
    // doubling or halving up to ten times. The old end becomes the other bound, so neighbouring
    // intervals are searched without a gap, at most up to 2048 L0 or down to L0/2048.
    const bool up = std::fabs(fb) < std::fabs(fa);
    for (int w = 0; w < 10 && !done; ++w) {
      if (up) { a = b; fa = fb; b = 2 * b; fb = CPRS83(b); }
      else { b = a; fb = fa; a = a / 2; fa = CPRS83(a); }
      const double fnew = up ? fb : fa;
      if (fnew == 0.0) { L = up ? b : a; done = true; }
      else if (fa * fb < 0.0) { L = RTBRNT(a, b, CPRS83, 1.0e-5); done = true; }
    }
  }
  if (!done) { IER = 1; return; }
  TAPP = std::sqrt(2 * kPi * L / (G * std::tanh(2 * kPi * D / L)));
  // Difference between the speeds L/T and L/TAPP. L = 189, T = 10 and TAPP = 11 give 18.9 - 17.18
  // = 1.72; a current along the wave makes the apparent period the longer one.
  UEQ = L * (1 / T - 1 / TAPP);
}

void WMAX83(int IWAVE, int ITHEO, int& IER) {
  const int lev = gPrintControlBlock.traceLevel;
  if (lev >= 4) ListingWrite(1, "(A)", " ENTERING SUBROUTINE WMAX83");
  if (lev >= 5) ListingWrite(2, "(A,/,A,I5,A,I3)", "    WITH INPUT PARAMETERS:", "     IWAVE=", IWAVE,
                             " ITHEO=", ITHEO);
  IER = 0;
  // Without both kinds of coefficient table nothing is computed and IER stays 0.
  if (gCoefficientTables.drag.nTables() >= 1 && gCoefficientTables.inertia.nTables() >= 1) {
    // For theory 1 the row already holds the linear wave, because check_and_set_up has just run
    // AIRY83.
    if (ITHEO != 1) AIRY83(IWAVE, IER);
    if (IER < 0) {
      ListingWrite(3, "(/,A,/,A,I4)", " *** ERROR RETURN FROM WMAX83", "     ERROR FLAG = ", IER);
    } else {
      for (int c = 1; c <= 5; ++c) gAiryEquivalentTable.AIRYCO(IWAVE, c) = gWaveTable.WACO(IWAVE, c);
    }
  }
  if (lev >= 4) ListingWrite(1, "(A)", " LEAVING SUBROUTINE WMAX83");
}

// True when at least one SEA card active at the current depth points to wave row IW. A depth index
// outside the 20 columns of the table gives false.
bool WUSE83(int IW) {
  const int id = DepthIndex;
  if (id < 1 || id > 20) return false;
  const int nsea = std::min(gCardCountBlock.nSEA, 60000);
  for (int j = 1; j <= nsea; ++j)
    if (gSeaStateDepthTables.active(j, id) == 1 && gSeaStateDepthTables.waveRow(j) == IW)
      return true;
  return false;
}

// Samples the surface of each sea state at time 0 over one wave length along its heading. It reads
// lengths and periods from the wave table, so the waves must be set up first.
void SURT83(int& IERR) {
  IERR = 0;
  SurfaceProfileArrays& s = gSurfaceProfileArrays;
  s.nSea = std::max(gSeaStateTable.NSEAST, 0);
  // Filled with zeros, so that the sea states skipped below keep a flat surface.
  s.distance.assign(static_cast<size_t>(NSURFP) * s.nSea, 0.0f);
  s.elevation.assign(static_cast<size_t>(NSURFP) * s.nSea, 0.0f);
  s.work1.assign(NSURFP, 0.0f);
  s.work2.assign(NSURFP, 0.0f);
  for (int j = 1; j <= s.nSea; ++j) {
    const int iw = int_sat(gSeaStateTable.SEAST(j, 1) + 0.1f);
    if (iw < 1 || iw > 3000) continue;  // no such wave row: a flat surface
    const int iwthe = nint_sat(gWaveTable.WAVE(iw, 1));
    gMemberLoopControl.IW = iw;
    gMemberLoopControl.IWTHE = iwthe;
    gMemberLoopControl.ISEA = j;
    if (iwthe == 9) continue;  // calm sea: elevation 0
    const double beta = gSeaStateTable.SEAST(j, 8) * kPi / 180.0;
    const float cb = static_cast<float>(std::cos(beta)), sb = static_cast<float>(std::sin(beta));
    gMemberLoadWorkBlock.BETA = static_cast<float>(beta);
    gCurrentMemberState.CBETA = cb;
    gCurrentMemberState.SBETA = sb;
    gCurrentMemberState.H = gWaveTable.WAVE(iw, 2);
    // Column 3 already holds the apparent period where SEAD83 has replaced the actual one.
    gCurrentMemberState.T = gWaveTable.WAVE(iw, 3);
    gCurrentMemberState.TIME = 0.0f;
    const float L = gWaveTable.WACO(iw, 1);
    for (int p = 1; p <= NSURFP; ++p) {
      // The points start at 0 and stop one spacing short of L, since the point at L would repeat
      // the first.
      const float dist = (p - 1) * L / NSURFP;
      // Moves along the heading, so dist is measured in the direction of travel: a heading of 90
      // degrees gives the point (0, dist).
      const float P[3] = {dist * cb, dist * sb, 0.0f};
      float zw = DEPTH;
      WSUR84(P, zw, IERR);
      s.dist(p, j) = dist;
      s.elev(p, j) = zw - DEPTH;
    }
  }
}

// Sets up each wave with its actual period, finds its crest and trough durations and, if a current
// applies, sets it up again with the apparent period. Then it tests the height against the
// computed length and lists the wave. A failing wave is reported and counted, but the loop goes
// on, so one run shows all of them; IERR becomes -1 at the end.
void SEAD83(int& IERR) {
  IERR = 0;
  const int lev = gPrintControlBlock.traceLevel;
  WaveTable& w = gWaveTable;
  if (lev >= 3) ListingWrite(1, "(A)", " ENTERING SUBROUTINE SEAD83");
  if (lev >= 4) {
    ListingWrite(2, "(A,/,A,F10.3,A,I5)", "    WITH COMMON INPUT PARAMETERS:", "    DEPTH=", DEPTH,
                 " NWAVE=", w.NWAVE);
    ListingWrite(1, "(A)", "    WAVE:");
    for (int i = 1; i <= w.NWAVE; ++i)
      ListingWrite(1, "(1X,1P,3E12.4)", w.WAVE(i, 1), w.WAVE(i, 2), w.WAVE(i, 3));
  }
  ListingWrite(2, "(/,A)", kTitle);
  print_headings();

  const float g = gEnvironmentConstants.gravity;
  const int opt10 = gSpecialOptions.OPT[9];
  int nError = 0, nBreaking = 0;
  for (int i = 1; i <= w.NWAVE; ++i) {
    // -1 means that no apparent period is in use; otherwise the column keeps the actual period. It
    // is set before the skip below, so unused waves get it too.
    w.WAVE(i, 6) = -1.0f;
    if (gPrintControlBlock.perDepthNumbering == 1 && !WUSE83(i)) continue;
    const int ITHEO = nint_sat(w.WAVE(i, 1));
    const float H = w.WAVE(i, 2);
    float T = w.WAVE(i, 3);
    bool marked = false, setUp = false, apparent = false;
    Failure f;
    f.status = check_and_set_up(i, ITHEO, H, T, marked, setUp, f);
    if (f.status == 0) {
      float TC = 0.0f, TT = 0.0f;
      int ier = 0;
      // Needs the set-up above, because it evaluates the surface of this wave. The durations
      // belong to the actual period and are not computed again for the apparent one.
      T2CT2T(i, T, ITHEO, DEPTH, H, TC, TT, ier);
      if (ier < 0) {
        f.status = -7;
        f.ier = ier;
      } else {
        w.crestDuration(i) = TC;
        w.troughDuration(i) = TT;
        const int icur = nint_sat(w.WAVE(i, 4));
        // A calm sea has no wave whose period a current could change.
        if (nint_sat(w.WAVE(i, 7)) == 0 && icur >= 1 && ITHEO != 9) {
          f.icur = icur;
          int npts = 0;
          double zu[60] = {};
          INLCUR(icur, static_cast<float>(nint_sat(w.WAVE(i, 5))), DEPTH, npts, zu, ier);
          if (ier < 0) {
            f.status = -8;
            f.ier = ier;
          } else {
            const double L0 = static_cast<double>(g) * T * T / (2 * kPi);
            f.L0 = static_cast<float>(L0);
            double L = 0, tapp = 0, ueq = 0;
            APPT83(L0, DEPTH, g, T, npts, zu, L, tapp, ueq, ier);
            if (ier > 0) {
              f.status = -6;
            } else {
              // The actual period is saved before column 3 is overwritten. The theory routines
              // receive only the wave index, so the new period must be in the table before the
              // second set-up.
              w.WAVE(i, 6) = T;
              T = static_cast<float>(tapp);
              w.WAVE(i, 3) = T;
              apparent = true;
              f.status = check_and_set_up(i, ITHEO, H, T, marked, setUp, f);
            }
          }
        }
      }
    }
    if (f.status == 0) {
      if (ITHEO == 9) {
        ListingWrite(1, "(1X,I4,1X,A10)", i, " CALM SEA ");
        w.crestElevation(i) = 0.0f;
        w.troughDepth(i) = 0.0f;
      } else {
        const float L = w.WACO(i, 1);
        bool rowOk = true;
        // The length from the theory replaces the deep-water estimate: L = 120 allows 17.04. A
        // wave that fails here gets no row in the table.
        if (H > 0.142f * L) {
          f.limit = 0.142f * L;
          if (opt10 == 0) {
            f.status = -4;
            rowOk = false;
          } else {
            breaking_warning(H, i, f.limit, kFiniteLimit);
            marked = true;
          }
        }
        if (rowOk) {
          const float actual = apparent ? w.WAVE(i, 6) : T;
          // The listing gives both as heights above the sea bed: with a depth of 20, a crest of 6
          // and a trough of 4 appear as 26 and 16.
          const float crest = w.crestElevation(i) + DEPTH;
          const float trough = DEPTH - w.troughDepth(i);
          if (apparent)
            ListingWrite(1, "(1X,I4,1X,A10,F8.2,F10.2,F8.2,F11.2,F12.5,F15.5,F15.2,F12.2,F10.2,F12.2)", i,
                         gScratch.label, actual, T, H, L, DEPTH / L, H / L, crest, trough,
                         w.crestDuration(i), w.troughDuration(i));
          else
            ListingWrite(1, "(1X,I4,1X,A10,F8.2,A10,F8.2,F11.2,F12.5,F15.5,F15.2,F12.2,F10.2,F12.2)", i,
                         gScratch.label, actual, "", H, L, DEPTH / L, H / L, crest, trough,
                         w.crestDuration(i), w.troughDuration(i));
          if (!setUp) f.status = -5;
        }
      }
    }
    // Counts waves and not warnings: the flag may have been set several times for this one.
    if (marked) ++nBreaking;
    if (f.status < 0) {
      failure_block(f, i, T, H, ITHEO);
      ++nError;
      print_headings();
    }
  }

  int ierr = 0;
  // Follows the loop because it needs the final periods and lengths.
  SURT83(ierr);
  float crstmx = 0.0f;
  for (int i = 1; i <= w.NWAVE; ++i) crstmx = std::max(crstmx, w.crestElevation(i));
  w.CRSTMX = crstmx;
  if (ierr < 0) ++nError;

  if (lev >= 5) {
    ListingWrite(2, "(A,/,A,I5,A,I5)", "    WITH COMMON OUTPUT PARAMETERS:", "    IWAVE=", w.NWAVE,
                 " NWAVE=", w.NWAVE);
    ListingWrite(1, "(A)", "    WACO:");
    for (int i = 1; i <= w.NWAVE; ++i) {
      float row[27];
      for (int c = 1; c <= 27; ++c) row[c - 1] = w.WACO(i, c);
      ListingWrite(1, "(1X,1P,10E12.4)", rio::arr(row, 10));
      ListingWrite(1, "(1X,1P,10E12.4)", rio::arr(row + 10, 10));
      ListingWrite(1, "(1X,1P,8E12.4)", rio::arr(row + 19, 8));
    }
  }
  if (lev >= 3) ListingWrite(1, "(A)", " LEAVING SUBROUTINE SEAD83");
  // Breaking waves accepted through OPT10 only produce this warning and do not change IERR.
  if (nBreaking > 0) {
    ListingWrite(4, "(/,A,A,A,I5,/,A,/,A)", "*** WARNING ***:", " NUMBER OF WAVES WHERE HEIGHT OF BREAKING WAVE ",
                 " IS EXCEEDED = ", nBreaking, " RESULTS FOR THESE WAVES SHOULD BE INTERPRETED WITH CARE.",
                 " PROGRAM MAY FAIL WHEN PARAMETERS ARE OUTSIDE LEGAL RANGE.");
  }
  if (nError > 0) {
    IERR = -1;
    ListingWrite(4, "(/,A,/,A,I4,/,A,I5)", " *** ERROR RETURN FROM SEAD83", "     ERROR FLAG = ", IERR,
                 "     NUMBER OF WAVES WITH ERROR = ", nError);
    // The advice is left out when OPT10 already relaxes the limits.
    if (opt10 == 0)
      ListingWrite(5, "(A,A,/,A,A,/,/,A,A)", "     YOU MAY CONSIDER TO USE THE OPTI CARD PARAMETER  ",
                   "OPT10 TO RELAX THE BREAKING WAVE HEIGHT LIMITATION. ",
                   "     NOTE THAT RESULTS FOR THESE WAVES SHOULD BE ", "INTERPRETED WITH CARE. ",
                   "     PROGRAM MAY FAIL WHEN PARAMETERS ARE ", "OUTSIDE LEGAL RANGE. ");
  }
}

void reset_wave_setup() {
  reset_block(gAiryEquivalentTable);
  reset_block(gSurfaceProfileArrays);
  reset_block(gScratch);
}
