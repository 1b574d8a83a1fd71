// Buoyancy and marine-growth loads of a loaded part: buoyancy areas,
// hydrostatic end pressures and the end forces that go to the node loads,
// growth buoyancy by pressure integration with its thickness jumps, and the
// growth load per load point and segment.
#include <algorithm>
#include <cmath>

#include "input/geometry_tables.h"
#include "input/run_blocks.h"
#include "memberloads/load_pass_tables.h"
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "memberloads/morison_part.h"
#include "model/model_services.h"
#include "numerics/small_matrix.h"
#include "platform/record_io.h"
#include "waves/point_kinematics.h"
#include "waves/wave_services.h"

// Computes the buoyancy and growth loads of one loaded part and gathers them in gWork. The option
// flags must be derived first; buoyancy_setup then fixes the areas, takes the end pressures,
// integrates the growth buoyancy from them, and forms the part's force, moment and node loads.
// Afterwards growth_point_load must have run for both points of a segment before
// growth_segment_terms adds that segment's force and moment. The routines in capitals do the
// underlying work on arguments and shared blocks, and report failures as negative codes.
constinit BuoyancyTotalsBlock gBuoyancyTotalsBlock;

namespace mlpart {

constinit BuoyancyOptions gBuoyancyOptions;
constinit GrowthCheckModeNote gGrowthCheckModeNote;

namespace {

constexpr float kPi = 3.1415927f;
// Marks a part without a diameter. The value is exact in a float, so comparing with == works.
constexpr float kNoDiameter = -999999.0f;

CurrentMemberState& S() { return gCurrentMemberState; }

// Factor of the current member for growth buoyancy (c = 1) or growth weight (c = 2). It falls back
// to 1, which leaves loads unscaled, when the member index is out of range or the table has fewer
// than two values per member.
float bawmg(int c) {
  const int i = S().IBELM;
  MemberNodeTables& m = gMemberNodeTables;
  return i >= 1 && i <= static_cast<int>(m.MEMBEX.size()) && m.BAWMG_BUO.size() >= 2 * m.MEMBEX.size() ? m.bawmg(i, c)
                                                                                                       : 1.0f;
}
// Factor on the part's own buoyancy, without its growth; 1 when the member has no entry.
float cperm() {
  const int i = S().IBELM;
  MemberNodeTables& m = gMemberNodeTables;
  return i >= 1 && i <= static_cast<int>(m.CPERM.size()) ? m.cperm(i) : 1.0f;
}
bool has_diameter() { return gWork.DB != kNoDiameter && gWork.DB >= 0.0f; }
bool has_growth() { return gMemberNodeTables.NMGPTS > 0; }

// Surface elevation over point p from the member's profile.
float profile_eta(const float* p) {
  const MemberProfile& m = gMemberProfile;
  // The same point is passed twice, x in the first two places and y in the last two, and the first
  // result is the position at which the profile is read.
  const float xy[4] = {p[0], p[0], p[1], p[1]};
  float out[6];
  SFPJ84(xy, gSurfaceCutGeometry.BETA, DEPTH, out);
  float eta = 0.0f;
  SFEL84(static_cast<int>(m.XPRF.size()), m.XPRF.data(), m.EPRF.data(), out[0], eta);
  return eta;
}

}  // namespace

// Sets the flags from special option 11. They also depend on whether the current member is
// flooded, so they must be derived again when the member changes. Other option values keep LENDST,
// LENDAI and LMGPRS as they stand and derive the remaining two from them.
void derive_buoyancy_options() {
  BuoyancyOptions& o = gBuoyancyOptions;
  const bool flooded = S().IFLOO == 1;
  switch (gSpecialOptions.OPT[10]) {
    case 0: o = {true, true, true, true, false}; return;
    case 1: o = {false, false, false, false, true}; return;
    case 2: o = {!flooded, true, false, !flooded, flooded}; return;
    default:
      o.LENDF = o.LENDST || (o.LENDAI && !flooded);
      o.LAXDIS = !o.LENDST || !o.LENDAI;
  }
}

namespace {

// Hydrostatic end pressures of the part, with or without a tank.
int end_pressures() {
  const MemberGeometryBlock& g = gMemberGeometryBlock;
  const EnvironmentConstants& e = gEnvironmentConstants;
  CurrentMemberState& s = S();
  int ierr = 0;
  // Without a tank the surface comes from the member's profile, and with one from WSUR84, which
  // can fail; the first route leaves ierr at 0.
  if (gTankParameters.tankGiven == 0)
    HSPP84(g.XP1.data(), g.XP2.data(), gSpecialOptions.OPT[5], e.waterDensity, e.gravity, DEPTH, s.HSPRES.data(), ierr);
  else
    HSPW84(g.XP1.data(), g.XP2.data(), gSpecialOptions.OPT[5], e.waterDensity, e.gravity, s.HSPRES.data(), ierr);
  return ierr;
}

// Growth buoyancy of the wet segments by pressure integration.
void growth_buoyancy() {
  Work& w = gWork;
  const int nWet = std::max(w.lastWet - w.firstWet + 1, 0);
  w.growthBuoyancy.assign(static_cast<size_t>(nWet) * 9, 0.0f);
  w.growthJump.assign(static_cast<size_t>(nWet) * 3, 0.0f);
  w.NJUMP = 0;
  const BuoyancyOptions& o = gBuoyancyOptions;
  // The tables are sized and zeroed before this return, so growth_segment_terms can still read a
  // row for each wet segment when no growth buoyancy applies.
  if (!(has_growth() && o.LMGPRS && gPartLoadControl.LMGBUO != 0 && has_diameter()) || nWet == 0) return;
  MGBS84(w.P.data(), w.firstWet, w.lastWet, w.N, w.DB, S().HSPRES.data(), w.vertical, w.growthBuoyancy.data(),
         w.growthJump.data());
  // The count of jumps travels as a float in row 0 of the jump table, hence the rounding.
  w.NJUMP = nint_sat(w.gj(0, 1));
}

// End forces of the part to the node loads of the member's end nodes.
int node_loads() {
  Work& w = gWork;
  const CurrentMemberState& s = S();
  const MemberNodeTables& m = gMemberNodeTables;
  const int ibelm = s.IBELM;
  // A member index outside the node tables gives node number 0.
  const int nodes[2] = {ibelm >= 1 && ibelm <= static_cast<int>(m.INOD1.size()) ? m.INOD1[static_cast<size_t>(ibelm - 1)] : 0,
                        ibelm >= 1 && ibelm <= static_cast<int>(m.INOD2.size()) ? m.INOD2[static_cast<size_t>(ibelm - 1)] : 0};
  const float fe[2] = {w.FE1, w.FE2};
  int ierr = 0;
  BNOD84(nodes, fe, s.ROTINV.data(), s.TRANS.data(), s.P1.data(), s.P2.data(), gSpecialOptions.OPT[7] == 0, ierr);
  return ierr;
}

}  // namespace

// Returns 0, or a negative status that is also stored in IERR; on success IERR is not written.
int buoyancy_setup(int& IERR) {
  Work& w = gWork;
  CurrentMemberState& s = S();
  const MemberGeometryBlock& g = gMemberGeometryBlock;
  const PartLoadControl& pc = gPartLoadControl;
  const BuoyancyOptions& o = gBuoyancyOptions;
  const EnvironmentConstants& e = gEnvironmentConstants;
  const float RO = e.waterDensity, G = e.gravity;

  BARE84(s.IFLOO == 1, pc.LBUOY != 0, w.DB == kNoDiameter, gSpecialOptions.OPT[6], gBuoyancyTotalsBlock.ABUONF,
         gBuoyancyTotalsBlock.ABUOFL, w.ABUO, w.AFL, w.AIN);
  // Area on which the end pressures act. With both flags set it equals ABUO, and nothing is left
  // for the distributed axial part below.
  w.AEND = (o.LENDAI ? w.AIN : 0.0f) + (o.LENDST ? w.AFL : 0.0f);
  w.AR1 = w.AR2 = 0.0f;
  // Growth ring areas at the two ends of the wet length. With DB = 1.0 and a thickness of 0.1 the
  // ring is pi * 1.1 * 0.1 = 0.346.
  if (o.LMGPRS && pc.LMGBUO != 0 && has_growth() && has_diameter() && w.lastWet >= w.firstWet) {
    const float t1 = w.pt(2 * w.firstWet - 1, 5), t2 = w.pt(2 * w.lastWet, 5);
    if (t1 > 0.0f) w.AR1 = kPi * (w.DB + t1) * t1;
    if (t2 > 0.0f) w.AR2 = kPi * (w.DB + t2) * t2;
  }
  // This must precede growth_buoyancy, which interpolates its pressures between the two HSPRES
  // values set here.
  if (o.LENDF) {
    const int st = end_pressures();
    if (st < 0) return IERR = st;
  }
  growth_buoyancy();

  const float C = cperm();
  // If both ends have negligible area the block is skipped, and BUOYF and XMTB keep the zeros of
  // Work::clear().
  if (w.ABUO + w.AR1 > 1.0e-6f || w.ABUO + w.AR2 > 1.0e-6f) {
    const float wgt = w.ABUO * RO * G * C;
    // Upward buoyancy per unit length resolved in member axes. The axial component stays 0 here
    // because it comes from the end pressures, from the LAXDIS term below, or from both.
    w.BUOYI[0] = s.ROTM(1, 3) * wgt;
    w.BUOYI[1] = 0.0f;
    w.BUOYI[2] = s.ROTM(3, 3) * wgt;
    w.BUOYF[0] = s.XLENG * w.BUOYI[0];
    w.BUOYF[2] = s.XLENG * w.BUOYI[2];
    if (o.LENDF) {
      // Pressure pushes inward at both ends, so the start force is positive along the member axis
      // and the finish force negative. START and FINISH scale them, and the growth ring takes its
      // own factor instead of C.
      w.FE1 = (w.AR1 * bawmg(1) + w.AEND * C) * s.HSPRES(1) * pc.START;
      w.FE2 = -s.HSPRES(2) * (w.AEND * C + w.AR2 * bawmg(1)) * pc.FINISH;
      w.BUOYF[1] = w.FE1 + w.FE2;
    }
    if (o.LAXDIS) {
      // Spreads along the length the axial buoyancy of the area not covered by end pressure. It is
      // added to BUOYF[1], which may already hold the end forces.
      w.BUOYI[1] = (w.ABUO - w.AEND) * s.ROTM(2, 3) * RO * G * C;
      w.BUOYF[1] += s.XLENG * w.BUOYI[1];
    }
    const float* R = w.R;
    // Moment as arm times force, with the resultant at mid-length of the part. The axial force has
    // no arm along its own line, so it does not matter that the end forces act at the ends.
    const float m = R[1] + 0.5f * s.XLENG;
    w.XMTB[0] = m * w.BUOYF[2] - R[2] * w.BUOYF[1];
    w.XMTB[1] = R[2] * w.BUOYF[0] - R[0] * w.BUOYF[2];
    w.XMTB[2] = R[0] * w.BUOYF[1] - m * w.BUOYF[0];
    if (gRunControlBlock.passFlags[0] > 0 && o.LENDF) {
      const int st = node_loads();
      if (st < 0) return IERR = st;
    }
  }
  // Runs even when the block above was skipped, so that row 0 of FPARTS is always set. FRECS gets
  // the end forces alone.
  ROTV84(w.BUOYF, s.ROTINV.data(), w.FPARTS[0]);
  if (gRunControlBlock.passFlags[0] > 0 && o.LENDF) {
    const float axial[3] = {0.0f, w.FE1 + w.FE2, 0.0f};
    ROTV84(axial, s.ROTINV.data(), w.FRECS[0]);
  }
  if (ml::trace() >= 9) {
    ListingWrite(1, "(A)", "    INTERNAL PARAMETERS MLOA84:");
    ListingWrite(1, "(A,1P,3E12.4,A,3E12.4,A,2E12.4)", "    BUOYI: ", rio::arr(w.BUOYI, 3), " BUOYF: ",
                 rio::arr(w.BUOYF, 3), " HSPRES: ", rio::arr(s.HSPRES.data(), 2));
  }
  (void)g;
  return 0;
}

bool growth_terms_present() { return has_growth(); }

void growth_point_load(int p, int seg, bool wetSegment) {
  Work& w = gWork;
  const PartLoadControl& pc = gPartLoadControl;
  const EnvironmentConstants& e = gEnvironmentConstants;
  float q = 0.0f;
  // The test on DB also turns away the marker for a missing diameter, which is negative.
  if (has_growth() && pc.LMGANY != 0 && w.DB >= 0.0f) {
    const float t = w.pt(p, 5);
    const float A = kPi * (w.DB + t) * t;
    // Load factor per displaced weight. With DENSF 0.3 and unit factors the weight gives -1.3, and
    // a wet segment adds 1 to make -0.3. Under LMGPRS the buoyancy comes from pressure integration
    // instead, and adding it here would count it twice.
    float f = pc.LMGWT != 0 ? -(1.0f + w.pt(p, 7)) * bawmg(2) : 0.0f;
    if (!gBuoyancyOptions.LMGPRS && pc.LMGBUO != 0 && wetSegment) f += bawmg(1);
    q = A * e.waterDensity * e.gravity * f;
  }
  w.mid(p, 2) = q;
  // Each of the two points of a segment adds half its load, so the sum is their mean. A repeated
  // call for the same point would count it again.
  w.SEGMGW[static_cast<size_t>(seg)] += 0.5f * q;
}

void growth_segment_terms(int k, float h, const float* c) {
  Work& w = gWork;
  const float* momt = gEnvironmentConstants.momentReference;
  // h is half the segment length, so this is the mean load times the length.
  const float Gs = w.SEGMGW[static_cast<size_t>(k)] * 2.0f * h;
  w.GF[2] += Gs;
  // A vertical force has no moment through its vertical arm, so the horizontal arms suffice here.
  w.GM[0] += (c[1] - momt[1]) * Gs;
  w.GM[1] -= (c[0] - momt[0]) * Gs;
  w.FPARTS[2][2] += Gs;
  if (!gBuoyancyOptions.LMGPRS || !w.wet(k) || w.growthBuoyancy.empty()) return;
  // The wet tables are numbered from 1 at the first wet segment.
  const int i = k - w.firstWet + 1;
  const float* gb = &w.gb(i, 1);
  float seg[3];
#pragma GCC unroll 3
  for (int a = 0; a < 3; ++a) {
    // Trapezoid over the segment: intensities 10 and 14 with h = 1 give 24. The moment uses the
    // segment force in the row's first three values instead.
    const float add = h * (gb[3 + a] + gb[6 + a]);
    w.GF[a] += add;
    w.FPARTS[1][a] += add;
    seg[a] = gb[a];
  }
  // Jumps sit at the joint to the next wet segment, so the last one has none. The jump shares the
  // segment's arm in the moment.
  if (w.NJUMP > 0 && k < w.lastWet) {
    const float* gj = &w.gj(i, 1);
    for (int a = 0; a < 3; ++a) {
      w.GF[a] += gj[a];
      w.FPARTS[1][a] += gj[a];
      seg[a] += gj[a];
    }
  }
  const float arm[3] = {c[0] - momt[0], c[1] - momt[1], c[2] - momt[2] + gGeometryTables.mudplane};
  float mo[3];
  ml::cross3(arm, seg, mo);
#pragma GCC unroll 3
  for (int a = 0; a < 3; ++a) w.GM[a] += mo[a];
}

}  // namespace mlpart

namespace {

using mlpart::kPi;

// Slopes of the surface along global x and y over (x, y), by central
// differences of WSUR84 over a thousandth of the wave length; 0 where the
// surface cannot be evaluated.
void surface_slopes(const float* p, float* slope) {
  const int iw = gMemberLoopControl.IW;
  // A wave number outside the table gives length 0, and the test on h below then leaves both
  // slopes at 0.
  const float L = iw >= 1 && iw <= 3000 ? gWaveTable.WACO(iw, 1) : 0.0f;
  slope[0] = slope[1] = 0.0f;
  const float h = 0.001f * L;
  // Written as a negation so that a NaN step also returns.
  if (!(h > 0.0f) || !std::isfinite(h)) return;
  for (int d = 0; d < 2; ++d) {
    float a[3] = {p[0], p[1], p[2]}, b[3] = {p[0], p[1], p[2]};
    // With a wave length of 100 the step is 0.1; a rise of 0.02 between the two points then gives
    // a slope of 0.02 / 0.2 = 0.1. A failed evaluation leaves that direction at 0.
    a[d] -= h;
    b[d] += h;
    float ea = 0.0f, eb = 0.0f;
    int ierr = 0;
    WSUR84(a, ea, ierr);
    if (ierr >= 0) WSUR84(b, eb, ierr);
    if (ierr >= 0) slope[d] = (eb - ea) / (2.0f * h);
  }
}

}  // namespace

void HSPP84(const float* XP1, const float* XP2, int OPT6, float RO, float G, float DEPTH, float* HSPRES, int& IERR) {
  IERR = 0;
  const PartLoadControl& pc = gPartLoadControl;
  const float z1 = XP1[2], z2 = XP2[2];
  // Surface levels above the sea bed from the member's surface profile.
  const float S1 = mlpart::profile_eta(XP1) + DEPTH, S2 = mlpart::profile_eta(XP2) + DEPTH;
  float d1 = 0.0f, d2 = 0.0f;
  if (OPT6 != 0) {
    d1 = S1 - z1;
    d2 = S2 - z2;
  } else {
    // Both ends use one common level: the higher surface when START and FINISH are both 1,
    // otherwise the lower. With surfaces 52 and 50 and ends at 40 and 30, two full ends get heads
    // of 12 and 22; with OPT6 set they get 12 and 20.
    const float level = pc.START + pc.FINISH == 2.0f ? std::max(S1, S2) : std::min(S1, S2);
    d1 = level - z1;
    d2 = level - z2;
  }
  // An end that is not a start (finish) of the wet part, START (FINISH)
  // rounding to less than 1 (a NaN rounds to 0), has no end pressure.
  if (!(pc.START >= 0.5f)) d1 = 0.0f;
  if (!(pc.FINISH >= 0.5f)) d2 = 0.0f;
  // An end above the surface has no pressure rather than suction.
  d1 = std::max(d1, 0.0f);
  d2 = std::max(d2, 0.0f);
  HSPRES[0] = d1 * RO * G;
  HSPRES[1] = d2 * RO * G;
}

void HSPW84(const float* XP1, const float* XP2, int OPT6, float RO, float G, float* HSPRES, int& IERR) {
  IERR = 0;
  // Zeroed first, so a failed surface evaluation returns no pressure along with -101.
  HSPRES[0] = HSPRES[1] = 0.0f;
  const float z1 = XP1[2], z2 = XP2[2];
  float S1 = 0.0f, S2 = 0.0f;
  int ierr = 0;
  WSUR84(XP1, S1, ierr);
  if (ierr >= 0) WSUR84(XP2, S2, ierr);
  if (ierr < 0) {
    IERR = -101;
    return;
  }
  float f = S1 - z1, gg = S2 - z2;
  float h = 0.0f;
  // h is the head taken off both ends. With both surfaces at 10, end 1 at 12, end 2 at 5 and only
  // IWET2 set, f = -2, gg = 5 and h = -2, so the ends keep heads of 0 and 7.
  if (IWET1 != 0 && IWET2 != 0)
    h = 0.0f;
  else if (IWET2 != 0)
    h = f;
  else
    h = gg;
  // h was formed from each end's own surface and is not recomputed for the common level.
  if (OPT6 == 0) {
    const float level = f >= 1.0e-6f && gg >= 1.0e-6f ? std::max(S1, S2) : std::min(S1, S2);
    f = level - z1;
    gg = level - z2;
  }
  HSPRES[0] = std::max(f - h, 0.0f) * RO * G;
  HSPRES[1] = std::max(gg - h, 0.0f) * RO * G;
}

// Pressure force of the growth layer on one segment (END 0) or on a short piece at an end (END 1
// or 2). OUT holds the global force, the displaced-water force and the net force in member axes,
// then B, U and the length used. For a short piece the global force is per unit length, while the
// other values remain totals.
void MGBU84(float RO, float G, float DB, const float* T, const float* P, float L, const float* ROTM,
            const float* ROTINV, int END, const float* SLOPE, float* OUT) {
  for (int i = 0; i < 12; ++i) OUT[i] = 0.0f;
  const float rb = 0.5f * DB;
  // The frustum: its length, end radii and end pressures.
  float len = L, R1 = rb + T[0], R2 = rb + T[1], P1 = P[0], P2 = P[1];
  if (END == 1 || END == 2) {
    // A piece of 2/100 of the segment centred on its end END, thickness and
    // pressure continued by 1/100 of the segment's change on each side.
    const float dt = 0.01f * (T[1] - T[0]), dp = 0.01f * (P[1] - P[0]);
    // The piece keeps the segment's taper: thickness 0.10 to 0.20 over a length of 10 gives at END
    // 2 radii of rb + 0.199 and rb + 0.201 over 0.2, again 0.01 per unit length.
    const float t = T[END - 1], p = P[END - 1];
    len = 2.0f * L / 100.0f;
    R1 = rb + t - dt;
    R2 = rb + t + dt;
    P1 = p - dp;
    P2 = p + dp;
  }
  // Frustum volume less the bare cylinder. For equal radii of 0.6 and DB = 1.0 this is pi * (0.36
  // - 0.25) per unit length, matching the ring area pi * (DB + t) * t.
  const float B = RO * G * (kPi / 3.0f * len * (R1 * R1 + R1 * R2 + R2 * R2) - kPi / 4.0f * DB * DB * len);
  // The water displaced by the growth layer, upward or, tilted by the
  // surface slopes, against the surface's normal.
  const bool tilted = SLOPE != nullptr && (SLOPE[0] != 0.0f || SLOPE[1] != 0.0f);
  const float up[3] = {tilted ? -SLOPE[0] * B : 0.0f, tilted ? -SLOPE[1] * B : 0.0f, B};
  float m[3];
  ROTV84(up, ROTM, m);
  for (int c = 0; c < 3; ++c) OUT[3 + c] = m[c];
  // The ring faces of a changing thickness carry the axial part.
  float U = 0.0f;
  // Displaced water counts pressure on both end faces, which are not exposed inside a continuous
  // layer. U is the axial force on those faces, and removing it leaves the tapered surface.
  // Without taper the side has no axial force, so the component is set to exactly 0.
  if (R1 != R2) {
    U = P1 * (kPi * R1 * R1 - kPi / 4.0f * DB * DB) - P2 * (kPi * R2 * R2 - kPi / 4.0f * DB * DB);
    m[1] -= U;
  } else {
    m[1] = 0.0f;
  }
  ROTV84(m, ROTINV, OUT);
  for (int c = 0; c < 3; ++c) OUT[6 + c] = m[c];
  OUT[9] = B;
  OUT[10] = U;
  OUT[11] = len;
  if (END == 1 || END == 2)
    for (int c = 0; c < 3; ++c) OUT[c] /= len;
}

void MGBS84(const float* LPT, int FIRST, int LAST, int N, float DB, const float* HSPRES, bool VERTICAL, float* GBT,
            float* GJT) {
  const int nWet = std::max(LAST - FIRST + 1, 0);
  for (int i = 0; i < 9 * nWet; ++i) GBT[i] = 0.0f;
  for (int i = 0; i < 3 * nWet; ++i) GJT[i] = 0.0f;
  // A wet range outside 1..N leaves both tables at zero.
  if (nWet == 0 || FIRST < 1 || LAST > N) return;
  const CurrentMemberState& s = gCurrentMemberState;
  const EnvironmentConstants& e = gEnvironmentConstants;
  const float RO = e.waterDensity, G = e.gravity;
  auto pt = [LPT](int p, int c) { return LPT[static_cast<size_t>(p - 1) * 9 + c - 1]; };
  auto gb = [GBT](int i, int c) -> float& { return GBT[static_cast<size_t>(i - 1) * 9 + c - 1]; };
  auto gj = [GJT](int i, int c) -> float& { return GJT[static_cast<size_t>(i) * 3 + c - 1]; };
  const float rlFirst = pt(2 * FIRST - 1, 4), rlLast = pt(2 * LAST, 4);
  const float span = rlLast - rlFirst;
  // Linear between the ends of the wet length: pressures 100 and 60 over a span of 20 give 90 at
  // 5. A zero span uses the start pressure.
  auto pressure = [&](float rl) {
    const float u = span != 0.0f ? (rl - rlFirst) / span : 0.0f;
    return HSPRES[0] + u * (HSPRES[1] - HSPRES[0]);
  };
  const float rb = 0.5f * DB;
  // Developer check modes, by the first print switch of the first DBUG row
  // (IPRSW00, the row's third value): 5555 scales the end intensities to the
  // segment's force; 5555 or more with OPT(6) = 1 tilts the buoyancy by the
  // surface slopes.
  const float check = gPrintOptionTable.printOptions[0][2];
  const bool scale = check == 5555.0f;
  const bool tilt = check >= 5555.0f && gSpecialOptions.OPT[5] == 1;
  if ((scale || tilt) && !mlpart::gGrowthCheckModeNote.written) {
    mlpart::gGrowthCheckModeNote.written = true;
    const char* what = scale && tilt ? "END INTENSITIES SCALED TO SEGMENT FORCES, FORCES TILTED BY SURFACE SLOPES"
                       : scale       ? "END INTENSITIES SCALED TO SEGMENT FORCES"
                                     : "FORCES TILTED BY SURFACE SLOPES";
    ListingWrite(2, "(/,A,A)", " *** NOTE: GROWTH BUOYANCY IN CHECK MODE (DBUG): ", what);
  }
  float prevT = 0.0f, prevGrad = 0.0f, prevEnd[3] = {0, 0, 0};
  bool havePrev = false;
  int njump = 0;
  for (int k = FIRST; k <= LAST; ++k) {
    const int i = k - FIRST + 1;
    const int a = 2 * k - 1, b = 2 * k;
    const float t1 = pt(a, 5), t2 = pt(b, 5);
    const float pa[3] = {pt(a, 1), pt(a, 2), pt(a, 3)}, pb[3] = {pt(b, 1), pt(b, 2), pt(b, 3)};
    const float len = ml::dist3(pa, pb);
    const float grad = len > 0.0f ? (t2 - t1) / len : 0.0f;
    const bool none = t1 == 0.0f && t2 == 0.0f;
    // On a vertical segment of uniform thickness the side pressures cancel, so its rows stay zero.
    const bool uniformVertical = VERTICAL && t1 == t2;
    if (!none && !uniformVertical && len > 0.0f) {
      const float T[2] = {t1, t2}, P[2] = {pressure(pt(a, 4)), pressure(pt(b, 4))};
      float slope[2] = {0.0f, 0.0f};
      if (tilt) {
        float sa[2], sb[2];
        surface_slopes(pa, sa);
        surface_slopes(pb, sb);
        slope[0] = 0.5f * (sa[0] + sb[0]);
        slope[1] = 0.5f * (sa[1] + sb[1]);
      }
      float out[12];
      MGBU84(RO, G, DB, T, P, len, s.ROTM.data(), s.ROTINV.data(), 0, slope, out);
      const float force[3] = {out[0], out[1], out[2]};
      for (int c = 0; c < 3; ++c) gb(i, 1 + c) = force[c];
      // Intensities from short pieces of 2/100 of the segment centred on its ends.
      float at[2][3];
      for (int end = 1; end <= 2; ++end) {
        MGBU84(RO, G, DB, T, P, len, s.ROTM.data(), s.ROTINV.data(), end, slope, out);
        for (int c = 0; c < 3; ++c) at[end - 1][c] = out[c];
      }
      // Where thickness and taper run on across the joint, the start takes over the previous
      // segment's end intensity, so both sides hold the same value.
      if (havePrev && std::fabs(t1 - prevT) <= 1.0e-6f && std::fabs(grad - prevGrad) <= 1.0e-6f)
        for (int c = 0; c < 3; ++c) at[0][c] = prevEnd[c];
      if (scale) {
        for (int c = 0; c < 3; ++c) {
          // If the trapezoid of a component gives 24 and the integrated force is 25, both ends are
          // multiplied by 25 / 24. A component with a zero trapezoid is left alone, which avoids
          // the division.
          const float trap = 0.5f * len * (at[0][c] + at[1][c]);
          if (trap != 0.0f) {
            at[0][c] *= force[c] / trap;
            at[1][c] *= force[c] / trap;
          }
        }
      }
      for (int c = 0; c < 3; ++c) {
        gb(i, 4 + c) = at[0][c];
        gb(i, 7 + c) = at[1][c];
        prevEnd[c] = at[1][c];
      }
    } else {
      // A skipped segment ends with zero intensity, so that no older value is carried over the
      // next joint.
      for (int c = 0; c < 3; ++c) prevEnd[c] = 0.0f;
    }
    prevT = t2;
    prevGrad = grad;
    havePrev = true;
    // Jump of the thickness to the next wet segment.
    if (k < LAST) {
      const float tn = pt(2 * k + 1, 5);
      if (std::fabs(tn - t2) > 1.0e-6f) {
        const float Pj = pressure(pt(b, 4));
        // Pressure on the ring between the two thicknesses, positive when the next segment is
        // thicker. For rb = 0.5 and thicknesses 0.1 and 0.2 the area is pi * (0.49 - 0.36) =
        // 0.408.
        const float axial[3] = {0.0f, Pj * (kPi * (rb + tn) * (rb + tn) - kPi * (rb + t2) * (rb + t2)), 0.0f};
        float gl[3];
        ROTV84(axial, s.ROTINV.data(), gl);
        for (int c = 0; c < 3; ++c) gj(i, 1 + c) = gl[c];
        ++njump;
      }
    }
  }
  gj(0, 1) = static_cast<float>(njump);
  const float f1 = mlpart::bawmg(1);
  if (f1 != 1.0f) {
    for (int r = 0; r < 9 * nWet; ++r) GBT[r] *= f1;
    // Starts at 3 to pass over row 0, whose first value is the jump count and must not be scaled.
    for (int r = 3; r < 3 * nWet; ++r) GJT[r] *= f1;
  }
}

void BNOD84(const int* NODES, const float* FE, const float* ROTINV, const float* TRANS, const float* P1,
            const float* P2, bool MOMENTS, int& IERR) {
  IERR = 0;
  const CurrentMemberState& s = gCurrentMemberState;
  MemberNodeTables& m = gMemberNodeTables;
  // Each end's axial force is turned to global axes and then by TRANS, the axes in which it is
  // handed to NODELO. An error at the second end leaves the first end's load already passed on.
  for (int e = 0; e < 2; ++e) {
    const float axial[3] = {0.0f, FE[e], 0.0f};
    float gl[3], oc[6] = {};
    ROTV84(axial, ROTINV, gl);
    ROTV84(gl, TRANS, oc);
    if (MOMENTS) {
      const int n = NODES[e];
      float node[3] = {0, 0, 0};
      if (n >= 1 && n <= static_cast<int>(m.NODEX.size()))
        for (int c = 1; c <= 3; ++c) node[c - 1] = m.xyz(n, c);
      // Brings the node height to the origin used by the end points before the arm is taken.
      node[2] -= gGeometryTables.mudplane;
      const float* end = e == 0 ? P1 : P2;
      const float d[3] = {end[0] - node[0], end[1] - node[1], end[2] - node[2]};
      float arm[3];
      ROTV84(d, TRANS, arm);
      // The arm runs from node to member end and was turned by TRANS like the force, so both
      // factors share the same axes.
      CROSSP(arm, oc, oc + 3);
    }
    int ilc = 0, nlc = 0, ierr = 0;
    LDIX84(ilc, ierr);
    if (ierr < 0) {
      IERR = -801;
      return;
    }
    NLCS84(nlc, ierr);
    if (ierr < 0) {
      IERR = -802;
      return;
    }
    ierr = 0;
    // Without moments, three components are passed instead of six.
    NODELO(ilc, NODES[e], nlc, s.NNOD, 0, MOMENTS ? 6 : 3, oc, gLoadOutputControl.word[8], ierr);
    if (ierr < 0) {
      IERR = -803;
      return;
    }
  }
}

// Splits the buoyancy area so that ABUO = AFL + AIN in both branches. Totals of 1.0 and 0.2 give
// AIN = 0.8; a flooded part, or one without a diameter, has no inner share and keeps 0.2 only when
// OPT7 is 0 and LBUOY is set.
void BARE84(bool flooded, bool LBUOY, bool noDiameter, int OPT7, float ABUONF, float ABUOFL, float& ABUO, float& AFL,
            float& AIN) {
  if (!flooded && LBUOY && !noDiameter) {
    ABUO = ABUONF;
    AFL = ABUOFL;
    AIN = ABUONF - ABUOFL;
  } else {
    ABUO = AFL = OPT7 == 0 && LBUOY ? ABUOFL : 0.0f;
    AIN = 0.0f;
  }
}

// Finds the stretch of growth that reaches above the higher of Z1 and Z2, scanning the member's
// growth points in pairs. FOUND must be tested before the points are used, because POINT1 may be
// filled even when no growing pair reaches that height.
void MGZN84(float Z1, float Z2, bool& FOUND, float* POINT1, float* POINT2) {
  FOUND = false;
  for (int i = 0; i < 3; ++i) POINT1[i] = POINT2[i] = -1.0f;
  const MemberGrowthTables& g = gMemberGrowthTables;
  const int m = gMemberNodeTables.IMEMBG;
  const int n = gMemberNodeTables.NMGPTS;
  if (m < 1 || m > g.M || n < 1) return;
  auto pt = [&](int p, int c) { return const_cast<MemberGrowthTables&>(g).point(p, m, c); };
  const int pairs = (n + 1) / 2;
  const bool up = Z1 <= Z2;
  const float zh = std::max(Z1, Z2);
  // Pair q in scan order: its first and its far point.
  auto first_of = [&](int q) { return up ? 2 * q - 1 : n - 2 * (q - 1); };
  // Clamped for an odd number of points, where the last pair is one point used twice. With n = 6
  // scanned downward the pairs are 6-5, 4-3 and 2-1; with n = 5 the last is 1-1.
  auto far_of = [&](int q) { return up ? std::min(2 * q, n) : std::max(n - 2 * (q - 1) - 1, 1); };
  auto grows = [&](int q) { return pt(first_of(q), 5) > 0.0f || pt(far_of(q), 5) > 0.0f; };
  bool firstGrowth = false;
  int found = 0;
  for (int q = 1; q <= pairs; ++q) {
    if (!grows(q)) continue;
    if (!firstGrowth) {
      firstGrowth = true;
      for (int c = 0; c < 3; ++c) POINT1[c] = pt(first_of(q), c + 1);
    }
    // Pairs without growth were passed over above, so one that reaches the height without growth
    // does not count.
    if (pt(first_of(q), 3) > zh || pt(far_of(q), 3) > zh) {
      found = q;
      break;
    }
  }
  if (found == 0) return;
  FOUND = true;
  int last = found;
  // The zone extends to the last growing pair in scan order, even if pairs without growth lie
  // between.
  for (int q = pairs; q > found; --q)
    if (grows(q)) {
      last = q;
      break;
    }
  for (int c = 0; c < 3; ++c) POINT2[c] = pt(far_of(last), c + 1);
}
