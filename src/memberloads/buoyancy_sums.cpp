// Buoyancy and weight of a member added to the structure sums: steel, air
// and displaced volumes of the wet part, and the volume and dry weight of
// its marine growth, by the MGRW rows at evenly spaced points (COBUOY) or
// by the member's actual growth points (COBUOY_NEWMGRW).
#include <algorithm>
#include <cmath>
#include <string>

#include "input/control_tables.h"
#include "input/geometry_tables.h"
#include "input/hydro_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "memberloads/load_pass_tables.h"
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "model/model_services.h"
#include "platform/record_io.h"
#include "waves/wave_services.h"

namespace {

constexpr float kPi = 3.1415927f;

CurrentMemberState& S() { return gCurrentMemberState; }
MemberGeometryBlock& G() { return gMemberGeometryBlock; }

float per_element(const std::vector<float>& v, float fallback) {
  // IBELM counts from 1; outside the table the caller's fallback applies.
  const int i = S().IBELM;
  return i >= 1 && i <= static_cast<int>(v.size()) ? v[static_cast<size_t>(i - 1)] : fallback;
}
float bawmg(int c) {
  const int i = S().IBELM;
  MemberNodeTables& m = gMemberNodeTables;
  return i >= 1 && i <= static_cast<int>(m.MEMBEX.size()) && m.BAWMG_BUO.size() >= 2 * m.MEMBEX.size() ? m.bawmg(i, c)
                                                                                                       : 1.0f;
}

// Common start: the whole member as the part, calm water.
void common_start() {
  // Must run before the bed and surface cuts, because they shorten XP1, XP2 and XLENG in place and
  // would otherwise start from the part of an earlier member.
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  g.XP1 = s.P1;
  g.XP2 = s.P2;
  s.XLENG = g.P1P2;
  gMemberLoopControl.IWTHE = 9;
  gMemberLoopControl.IMDRY = 0;
  s.DIST1 = s.DIST2 = 0.0f;
}

// Steel, air and displaced volumes of the part XP1..XP2.
void steel_areas(float D) {
  CurrentMemberState& s = S();
  const MemberGeometryBlock& g = G();
  BuoyancyTotalsBlock& b = gBuoyancyTotalsBlock;
  const float anf = b.ABUONF, af = b.ABUOFL;
  float ad = 0.0f, as = 0.0f, aa = 0.0f;
  if (s.IFLOO == 1 || D < 0.0f) {
    // A flooded member holds no air and displaces just its steel. With OPT[6] set it adds nothing
    // to the sums.
    if (gSpecialOptions.OPT[6] == 0) ad = as = af;
  } else {
    ad = anf;
    as = af;
    // What the outer area holds beyond the steel is air: areas of 0.5 and 0.05 over a length of 20
    // with C = 1 give 10 displaced, 1 steel and 9 air.
    aa = anf - af;
  }
  const float C = per_element(gMemberNodeTables.CPERM, 1.0f);
  b.VSTEEL += as * s.XLENG * C;
  b.VAIR += aa * s.XLENG * C;
  const float V = ad * s.XLENG * C;
  const float c[3] = {0.5f * (g.XP1(1) + g.XP2(1)), 0.5f * (g.XP1(2) + g.XP2(2)),
                      0.5f * (g.XP1(3) + g.XP2(3)) + gGeometryTables.mudplane};
  // VBUO0 and MBUO0 stay free of marine growth, while VBUOT and MBUOT also receive it in
  // add_growth. The moments are volume times position, with z shifted by the mudplane level.
  b.VBUO0 += V;
  b.VBUOT += V;
  for (int i = 0; i < 3; ++i) {
    b.MBUO0[i] += V * c[i];
    b.MBUOT[i] += V * c[i];
  }
}

// Adds growth volume V and weight W acting at point m.
void add_growth(float V, float W, const float* m) {
  // Volume and weight are separate arguments because growth above the water has weight but
  // displaces nothing.
  BuoyancyTotalsBlock& b = gBuoyancyTotalsBlock;
  const float c[3] = {m[0], m[1], m[2] + gGeometryTables.mudplane};
  b.VMGRW += V;
  b.VBUOT += V;
  b.WMGRW += W;
  for (int i = 0; i < 3; ++i) {
    b.MBUOT[i] += V * c[i];
    b.MWMGRW[i] += W * c[i];
  }
}

int segment_count() {
  const MemberGeometryBlock& g = G();
  const float c[3] = {0.5f * (g.XP1(1) + g.XP2(1)), 0.5f * (g.XP1(2) + g.XP2(2)), 0.5f * (g.XP1(3) + g.XP2(3))};
  Array2<float, 10, 6> segm;
  for (int r = 1; r <= 10; ++r)
    for (int k = 1; k <= 6; ++k) segm(r, k) = gSegmentationRanges.SEGM[r - 1][k - 1];
  int nseg = 2, ierr = 0;
  GETSEG(gCardCountBlock.nSEGM, 10, S().IMEMSG, ml::listing(), c, S().XLENG, gEnvironmentConstants.segmentationCoefficient,
         segm.data(), 1.0e8f, nseg, ierr);
  // Callers divide by the count, so it must not fall below one.
  return std::max(nseg, 1);
}

void failed(int& IERR, int status) {
  IERR = status;
  ml::error_return("COBUOY", IERR);
}

}  // namespace

// Adds steel and growth of a member's wet part, with growth thickness looked up by elevation. A
// dry member returns before it adds anything, so its growth weight is not counted here, unlike in
// COBUOY_NEWMGRW. The cuts run before the sums because these use the shortened XP1, XP2 and XLENG.
void COBUOY(float D, float, int& IERR) {
  IERR = 0;
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  common_start();
  const float d = DEPTH;
  const bool dryWhole = s.P1(3) > d && s.P2(3) > d;
  const bool wetWhole = s.P1(3) <= d && s.P2(3) <= d;
  if (wetWhole) gMemberLoopControl.IMDRY = -1;
  int ierr = 0;
  BINT84(ierr);
  if (ierr < 0) return failed(IERR, -1);
  bool dry = dryWhole;
  // The surface cut is needed just for a member with one end on either side of the level.
  if (!dryWhole && !wetWhole) {
    int notexp = 0;
    WINT84(notexp, ierr);
    if (ierr < 0) return failed(IERR, -1);
    dry = notexp == 1;
  }
  if (dry) return;
  steel_areas(D);

  const int nseg = segment_count();
  std::vector<float> A(static_cast<size_t>(nseg) + 1, 0.0f), w(static_cast<size_t>(nseg) + 1, 0.0f);
  const MarineGrowthTable& mg = gMarineGrowthTable;
  const EnvironmentConstants& e = gEnvironmentConstants;
  for (int k = 1; k <= nseg + 1; ++k) {
    if (mg.count <= 0) continue;
    // There are nseg + 1 stations, so neighbouring segments share the one between them.
    const float f = static_cast<float>(k - 1) / nseg;
    const float z = g.XP1(3) + f * (g.XP2(3) - g.XP1(3));
    int inflg = 0;
    float t = 0.0f, rough = 0.0f, F = 0.0f;
    GETMGR(mg.count, 100, gMemberLoopControl.IMEMGR, ml::listing(), z, 0.0f, mg.rows.data(), inflg, t, rough, F, ierr);
    if (ierr < 0) return failed(IERR, -1);
    gMemberLoopControl.IMGZON = inflg;
    // Overwritten at each station, so the member state ends up with the growth values found at
    // XP2.
    s.HMGRW = t;
    s.HROUGH = rough;
    if (D >= 0.0f) {
      // Area of a ring of thickness t around diameter D: D = 1 and t = 0.1 give 3.1416 * 0.1 * 1.1
      // = 0.346.
      A[static_cast<size_t>(k - 1)] = kPi * t * (D + t);
      // F is an excess over water: F = 0.3 makes the growth weigh 1.3 times the water it
      // displaces.
      w[static_cast<size_t>(k - 1)] = (F + 1.0f) * e.waterDensity * e.gravity * A[static_cast<size_t>(k - 1)];
    }
  }
  const float dL = s.XLENG / nseg;
  for (int k = 1; k <= nseg; ++k) {
    const float V = dL * 0.5f * (A[static_cast<size_t>(k - 1)] + A[static_cast<size_t>(k)]);
    const float W = dL * 0.5f * (w[static_cast<size_t>(k - 1)] + w[static_cast<size_t>(k)]);
    // Middle of segment k, where its volume and weight act; with nseg = 4 the first one lies at
    // 0.125.
    const float f = (k - 0.5f) / nseg;
    const float m[3] = {g.XP1(1) + f * (g.XP2(1) - g.XP1(1)), g.XP1(2) + f * (g.XP2(2) - g.XP1(2)),
                        g.XP1(3) + f * (g.XP2(3) - g.XP1(3))};
    add_growth(V, W, m);
  }
}

// Adds steel for the part that is not dry, then growth interval by interval from the points that
// MGSG84 lays out. Growth above the water is included here: it adds weight but no displaced
// volume. The part is overwritten during the growth passes and put back at the end and on failure.
void COBUOY_NEWMGRW(float D, float, int& IERR) {
  IERR = 0;
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  MemberLoopControl& l = gMemberLoopControl;
  const EnvironmentConstants& e = gEnvironmentConstants;
  common_start();
  int debug = -1;
  DBGM84(20, debug);
  int idry = 0, ierr = 0;
  WCLS84(DEPTH, idry, ierr);
  if (ierr < 0) return failed(IERR, ierr);
  l.IMDRY = idry;
  if (idry != 1) steel_areas(D);

  const int npts = gMemberNodeTables.NMGPTS;
  const bool horizontal = s.P1(3) == s.P2(3);
  if (npts < 1) return;
  if (horizontal) {
    const MemberGrowthTables& t = gMemberGrowthTables;
    const int m = gMemberNodeTables.IMEMBG;
    if (m >= 1 && m <= t.M && t.E >= 2) {
      auto& tt = const_cast<MemberGrowthTables&>(t);
      // A horizontal member has one elevation, so it can be dismissed on two growth points; the
      // table is read and not changed despite the cast.
      if (tt.point(1, m, 5) + tt.point(2, m, 5) <= 0.0f) return;
    }
  }
  const int nseg = segment_count();
  // Saved because the loop over the passes replaces the part that the caller sees.
  const Array1<float, 3> wetXP1 = g.XP1, wetXP2 = g.XP2;
  const float wetLength = s.XLENG;

  struct Pass {
    Array1<float, 3> a, b;
    float wet;
  };
  // The first pass covers the part left by the cuts; its wet factor of 0 for a dry member removes
  // the volume and keeps the weight.
  std::vector<Pass> passes = {{g.XP1, g.XP2, idry == 1 ? 0.0f : 1.0f}};
  if (idry == 0 && !horizontal) {
    bool found = false;
    float p1[3], p2[3];
    MGZN84(g.XP1(3), g.XP2(3), found, p1, p2);
    if (found) {
      // WINT84 has moved the dry end onto the surface, so with end 1 wet the crossing is now XP2.
      // The second pass runs from there to the point p2 found by MGZN84.
      Array1<float, 3> cross = IWET1 != 0 ? g.XP2 : g.XP1, top;
      for (int i = 1; i <= 3; ++i) top(i) = p2[i - 1];
      passes.push_back({cross, top, 0.0f});
    }
  }
  for (const Pass& p : passes) {
    g.XP1 = p.a;
    g.XP2 = p.b;
    s.XLENG = ml::dist3(p.a.data(), p.b.data());
    l.NSEG = nseg;
    // Set before MGSG84 so that marks left by automatic point selection are not taken as the
    // segment ends.
    LAUTSG = 0;
    MGSG84(ierr);
    if (ierr < 0) {
      g.XP1 = wetXP1;
      g.XP2 = wetXP2;
      s.XLENG = wetLength;
      return failed(IERR, ierr);
    }
    const SegmentedGrowthTable& t = gSegmentedGrowthTable;
    float thick = 0.0f;
    for (int r = 1; r <= t.NLCP; ++r) thick += t.T(r, 5);
    // Without thickness there is neither volume nor weight, so the pass is skipped.
    if (thick == 0.0f) continue;
    if (debug == 1) {
      PagedWrite(6, 1, "(A)", std::string(123, '>'));
      PagedWrite(6, 1, "(A)", "Inside COBUOY_NEWMGRW()");
      PagedWrite(6, 2, "(4A10,/,4I10)", "ITYPE", "ISEL", "IBELM", "MEMBEX", l.ITYPE, l.ISEL, s.IBELM,
                 gMemberNodeTables.MEMBEX.empty() ? 0 : gMemberNodeTables.membex(s.IBELM));
      PagedWrite(6, 2, "(5A14,/,1P,5E14.6)", "ZXP1", "ZXP2", "ZP1", "ZP2", "DIAM", g.XP1(3), g.XP2(3), s.P1(3), s.P2(3), D);
      PagedWrite(6, 1, "(A)", "------------------------   MEMBER MGRW-DA   ---------------------------");
      PagedWrite(6, 1, "(4X,A9,9A14)", "INTERVAL", "X", "Y", "Z", "RL", "THICK", "ROUGH", "DENSF", "INERT", "EQ");
      for (int r = 1; r <= t.NLCP; ++r) {
        float v[7];
        for (int c = 1; c <= 7; ++c) v[c - 1] = t.T(r, c);
        PagedWrite(6, 1, "(4X,I9,1P,7E14.6,2I14)", (r + 1) / 2, rio::arr(v, 7), int_sat(t.T(r, 8)), int_sat(t.T(r, 9)));
      }
      PagedWrite(6, 1, "(A)", std::string(123, '_'));
    }
    const float b1 = bawmg(1), b2 = bawmg(2);
    for (int k = 1; k <= t.NLCP / 2; ++k) {
      // Rows come in pairs, the start and end of an interval: k = 2 uses rows 3 and 4.
      const int a = 2 * k - 1, b = 2 * k;
      const float pa[3] = {t.T(a, 1), t.T(a, 2), t.T(a, 3)}, pb[3] = {t.T(b, 1), t.T(b, 2), t.T(b, 3)};
      const float m[3] = {0.5f * (pa[0] + pb[0]), 0.5f * (pa[1] + pb[1]), 0.5f * (pa[2] + pb[2])};
      const float sleng = ml::dist3(pa, pb);
      s.HMGRW = t.T(b, 5);
      s.HROUGH = t.T(b, 6);
      float V = 0.0f, W = 0.0f;
      if (D >= 0.0f) {
        const float ta = t.T(a, 5), tb = t.T(b, 5);
        const float Aa = kPi * ta * (D + ta), Ab = kPi * tb * (D + tb);
        // Mean of the two ring areas times length. D = 1 with thickness 0.1 at one end, none at
        // the other and a length of 2 gives 0.346 in a wet pass with b1 = 1.
        V = p.wet * b1 * sleng * 0.5f * (Aa + Ab);
        // The wet factor is left out on purpose of the weight, since growth is just as heavy above
        // the water; b2 scales weight apart from volume.
        W = e.waterDensity * e.gravity * b2 * sleng * 0.5f * ((1.0f + t.T(a, 7)) * Aa + (1.0f + t.T(b, 7)) * Ab);
      }
      add_growth(V, W, m);
    }
    if (t.NLCP >= 1) l.IMGZON = int_sat(t.T(t.NLCP, 8));
  }
  g.XP1 = wetXP1;
  g.XP2 = wetXP2;
  s.XLENG = wetLength;
}
