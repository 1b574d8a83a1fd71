// Wind loads on the dry part of a member in one step of a deterministic
// run: air drag on the load segments, integrated into the member's force
// and moment, and the records of the wind load case (and of the two extra
// load cases of wind method 1).
#include "memberloads/wind_loads.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/message.h"
#include "input/geometry_tables.h"
#include "input/hydro_tables.h"
#include "input/card_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "memberloads/load_pass_tables.h"
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "numerics/small_matrix.h"
#include "platform/numconv.h"
#include "platform/record_io.h"
#include "waves/wave_services.h"
#include "waves/wind_profile.h"

// Turns the wind on the dry part of one member into a force, a moment and load records. MWINLO
// drives the work: it cuts the member at still water, splits it into segments, and at both ends of
// each segment gets the wind velocity, the drag coefficients and the force per unit length. The
// sums go into the member totals, while the point loads go into a shared record and, for the extra
// load cases, into the two arrays here. WINWRT writes these globals, so it must run after they are
// filled for the same member.
Array1<float, kWindRecordLength> WINXR1;
// Both arrays share the layout of the main record: five head words, the point positions, then
// three load components per point.
Array1<float, kWindRecordLength> WINXR2;

namespace {

// The listing has its own error routine; another unit gets the same kind of message written
// directly.
void error_lines(std::string_view name, int unit, int status) {
  if (unit == ml::listing())
    ml::error_return(name, status);
  else
    rio::writef(unit, "(/,A,A,/,A,I5)", " *** ERROR RETURN FROM ", name, "     ERROR FLAG = ", status);
}

using ml::record_flag;
using ml::set_record_flag;

// w = M v with M a 3 x 3 block.
void rotate(const Array2<float, 3, 3>& M, const float* v, float* w) { ROTV84(v, M.data(), w); }

}  // namespace

// Finds the cross-axis drag coefficients CW[0] and CW[2]; the axial one stays 0. The sources apply
// in order: the table CDWR, then the member's own row of CDWN on top of it, then a Reynolds number
// formula for a component still without a value.
void WINCOF(int ICDWN, int LDCDWN, const float* CDWN, int NCDWR, int LDCDWR, int IUNIT, const float* CDWR,
            float RN, float* CW, int& IERR) {
  IERR = 0;
  CW[1] = 0.0f;
  bool haveX = false, haveZ = false;
  if (NCDWR == 1) {
    // The tables are stored by columns, LDCDWR apart: the Reynolds number in the first, the x
    // coefficient in the second, the z coefficient in the fourth. A single row is a constant and
    // needs no interpolation.
    CW[0] = CDWR[LDCDWR];
    CW[2] = CDWR[3 * LDCDWR];
    haveX = haveZ = true;
  } else if (NCDWR >= 2) {
    int st = 0;
    TABINT("CONSTANT", "CONSTANT", NCDWR, CDWR, CDWR + LDCDWR, RN, CW[0], st);
    if (st >= 0) TABINT("CONSTANT", "CONSTANT", NCDWR, CDWR, CDWR + 3 * LDCDWR, RN, CW[2], st);
    if (st < 0) IERR = -1;
    haveX = haveZ = st >= 0;
  }
  if (IERR == 0 && ICDWN > 0) {
    const float x = CDWN[ICDWN - 1], z = CDWN[ICDWN - 1 + 2 * LDCDWN];
    // A negative entry means not given and keeps the table value; 0 is a valid coefficient and
    // replaces it.
    if (x >= 0.0f) {
      CW[0] = x;
      haveX = true;
    }
    if (z >= 0.0f) {
      CW[2] = z;
      haveZ = true;
    }
  }
  if (IERR == 0 && !(haveX && haveZ)) {
    float d = 0.0f;
    // The three branches meet closely at their limits, near 1.2 at 250000 and near 0.52 at 380000.
    // In between, RN 300000 gives about 0.83. A negative RN fails only here, when the formula is
    // really needed.
    if (RN < 0.0f)
      IERR = -1;
    else if (RN <= 250000.0f)
      d = 1.2f;
    else if (RN <= 380000.0f)
      d = 7.479878f / std::pow(RN / 100000.0f, 1.9972f);
    else
      d = std::pow(RN, 0.2557f) / 51.392f;
    if (IERR == 0) {
      if (!haveX) CW[0] = d;
      if (!haveZ) CW[2] = d;
    }
  }
  if (IERR < 0) error_lines("WINCOF", IUNIT, IERR);
}

// Drag per unit length in member axes, where the second component runs along the member and gets
// no load. IWXTRA 1 multiplies the local cross-axis speed by the reference wind components instead
// of the local ones. On an unknown IWXTRA, FINT is left untouched.
void WINFRC(int IWXTRA, int IUNIT, float D, float RHO, const float* CW, const float* WIVEL, const float* VREF,
            float* FINT, int& IERR, int IAPPR) {
  const float e = std::sqrt(WIVEL[0] * WIVEL[0] + WIVEL[2] * WIVEL[2]);
  const float c = ml::norm3(WIVEL);
  if (IWXTRA == 0) {
    // For a velocity of (3, 12, 4) the speed factor is 13 with IAPPR 1, which counts the axial
    // part, and 5 otherwise.
    const float g = 0.5f * RHO * D * (IAPPR == 1 ? c : e);
    FINT[0] = CW[0] * g * WIVEL[0];
    FINT[2] = CW[2] * g * WIVEL[2];
  } else if (IWXTRA == 1) {
    const float g = 0.5f * RHO * D * e;
    FINT[0] = CW[0] * g * VREF[0];
    FINT[2] = CW[2] * g * VREF[2];
  } else {
    IERR = -1;
    error_lines("WINFRC", IUNIT, IERR);
    return;
  }
  FINT[1] = 0.0f;
  IERR = 0;
}

// Loads per unit length for the two extra cases, in global axes: OUT1 for a horizontal velocity
// change across the wind, OUT2 for a vertical one. Both have the form of the first-order change of
// the quadratic cross-axis drag, and both use CW[0] alone.
void WINL23(const float* XP1, const float* XP2, float WDIR, float VREFH, const float* VW, float RHO,
            const float* CW, float D, float* OUT1, float* OUT2, int& IERR) {
  float u[3] = {XP2[0] - XP1[0], XP2[1] - XP1[1], XP2[2] - XP1[2]};
  const float L = ml::norm3(u);
  if (L < 1.0e-6f) {
    IERR = -1;
    MSGPUT(" ");
    MSGPUT("Error in subroutine WINL23. Coordinate values");
    MSGTXT(1, "give zero length of element.");
    MSGUSE(2);
    return;
  }
  for (float& x : u) x /= L;
  IERR = 0;
  const float beta = WDIR * 3.1415927f / 180.0f;
  const float w[3] = {std::cos(beta), std::sin(beta), 0.0f};
  const float wp[3] = {-std::sin(beta), std::cos(beta), 0.0f};
  const float z[3] = {0.0f, 0.0f, 1.0f};
  // Removes from a its part along the member, leaving the part that causes cross-axis drag.
  auto across = [&](const float* a, float* p) {
    const float d = ml::dot3(a, u);
    for (int i = 0; i < 3; ++i) p[i] = a[i] - d * u[i];
  };
  const float uw = ml::dot3(u, w);
  // This equals the length of Pw. The absolute value keeps rounding from putting a tiny negative
  // number under the root when the member is nearly parallel to the wind.
  const float r = std::sqrt(std::fabs(1.0f - uw * uw));
  // A member along the wind has no cross-axis mean flow; the loads are set to zero before r is
  // used as a divisor.
  if (r < 1.0e-6f) {
    std::fill(OUT1, OUT1 + 3, 0.0f);
    std::fill(OUT2, OUT2 + 3, 0.0f);
    return;
  }
  float Pw[3], Pwp[3], Pz[3];
  across(w, Pw);
  across(wp, Pwp);
  across(z, Pz);
  const float a1 = ml::dot3(Pw, Pwp) / r, a2 = ml::dot3(Pw, Pz) / r;
  const float B = 0.5f * RHO * CW[0] * D;
  const float C = 0.5f * VREFH * std::sqrt(VW[0] * VW[0] + VW[1] * VW[1]);
  for (int i = 0; i < 3; ++i) {
    // For a vertical member r is 1 and a1 is 0, so OUT1 is B C along wp; Pz vanishes and OUT2 is
    // 0.
    OUT1[i] = B * C * (a1 * Pw[i] + r * Pwp[i]);
    OUT2[i] = B * C * (a2 * Pw[i] + r * Pz[i]);
  }
}

// Completes and writes the record built by MWINLO, then the two extra ones when IWXTRA is 1.
void WINWRT(int& IERR) {
  IERR = 0;
  float* rec = gMemberLoadWorkBlock.WINREC.data();
  int lc = 0, ierr = 0;
  LDCS84(lc, ierr);
  rec[0] = static_cast<float>(lc);
  rec[1] = static_cast<float>(gCurrentMemberState.IBELM);
  rec[2] = 0.0f;
  const float entry4 = rec[3];
  // The sign of entry 4 is a flag and its size the number of points: -8 means 8 points with pairs
  // set to 1.
  const int NP = std::min(ml::ival(std::fabs(rec[3])), 4 * kMaxLoadPoints);
  const int pairs = rec[3] < 0.0f ? 1 : 0;
  rec[3] = std::fabs(rec[3]);
  bool write = true, zero = false;
  // The tested words are the loads alone. With 4 points they are words 10 to 21, three for each
  // point.
  ALLZRO(rec, NP + 6, 4 * NP + 5, record_flag(), write, zero);
  if (!write) {
    rec[3] = entry4;
    return;
  }
  if (zero) {
    // An all-zero record shrinks to two points, whose six load components then sit at indices 7 to
    // 12.
    rec[3] = 2.0f;
    for (int c = 7; c <= 12; ++c) rec[c] = 0.0f;
  }
  set_record_flag();
  const int unit = gRunControlBlock.interfaceUnit, formatted = gRunControlBlock.loadFileFormatted ? 1 : 0;
  const int opt8 = gSpecialOptions.OPT[7];
  int status = 0;
  BELW84(opt8, unit, formatted, rec, status, pairs, 1);
  if (status == 0 && gMemberLoopControl.IWXTRA == 1) {
    WINXR1(1) = static_cast<float>(lc + 1);
    WINXR2(1) = static_cast<float>(lc + 2);
    // Head and positions come from the main record; the loads behind them are those MWINLO stored.
    for (int i = 2; i <= NP + 5; ++i) WINXR1(i) = WINXR2(i) = rec[i - 1];
    BELW84(opt8, unit, formatted, WINXR1.data(), status, pairs, 1);
    if (status == 0) BELW84(opt8, unit, formatted, WINXR2.data(), status, pairs, 1);
  }
  if (status != 0) {
    IERR = -1;
    ml::error_return("WINWRT", IERR);
    return;
  }
  rec[3] = entry4;
}

// Adds the wind load of the current member to VLOAD and VMOMT. A member with no part above still
// water returns with IERR 0 and adds nothing.
void MWINLO(int& IERR) {
  IERR = 0;
  CurrentMemberState& s = gCurrentMemberState;
  MemberGeometryBlock& g = gMemberGeometryBlock;
  MemberLoopControl& l = gMemberLoopControl;
  const EnvironmentConstants& env = gEnvironmentConstants;
  const int lev = ml::trace(), unit = ml::listing();
  float* res = gBuoyancyTotalsBlock.wind;
  // Cleared before the first return, so that a submerged member does not keep the averages of an
  // earlier one.
  res[windword::CDX] = res[windword::CD2] = res[windword::CDZ] = res[windword::DIAW] = 0.0f;
  bool entered = false;
  // The leaving trace is printed only if the entering trace was reached, which keeps the two
  // paired.
  auto fail = [&]() {
    IERR = -1;
    ml::error_return("MWINLO", IERR);
    if (entered && lev >= 6) ListingWrite(2, "(/,A)", " LEAVING SUBROUTINE MWINLO");
  };

  // 1. The profile row and the wind diameter.
  const int row = l.IWIND;
  if (row < 1 || row > WindTable::kRows) return fail();
  const float* W = gWindTable.WIND[row - 1];
  const float UREF = W[1], WDIR = W[2], ZREF = W[4], ALPHA = W[5], TRATIO = W[6];
  float GUSTF = W[3];
  const int IPROF = nint_sat(W[7]), IAPPR = nint_sat(W[8]);
  float WINDIA = s.DIA;
  if (s.ISPEC > 0 && s.ISPEC <= kMemberRangeRows && gMemberRangeTables.XSPEC(s.ISPEC, 6) > 0.0f)
    WINDIA = gMemberRangeTables.XSPEC(s.ISPEC, 6);

  // 2. The part above the still-water level.
  bool cut = true;
  if (gRunControlBlock.LOADFS == 1) {
    const float z1 = g.XP1(3), z2 = g.XP2(3);
    if (z1 <= DEPTH && z2 <= DEPTH) return;
    // With DEPTH 100, ends at 90 and 120 need the cut, while ends at 100 and 120 are already dry.
    cut = (z1 < DEPTH && z2 > DEPTH) || (z2 < DEPTH && z1 > DEPTH);
  } else if (!(s.P1(3) > DEPTH || s.P2(3) > DEPTH)) {
    return;
  }
  if (cut) {
    // Heights count from still water only while BINT84 runs. They are shifted back before the
    // status test, so the failure path has the same datum.
    g.XP1(3) -= DEPTH;
    g.XP2(3) -= DEPTH;
    int st = 0;
    BINT84(st);
    g.XP1(3) += DEPTH;
    g.XP2(3) += DEPTH;
    if (st < 0) return fail();
  }

  // 3. Load points, segmented by the SEGM rows as the other member loads
  // are (the count is taken before the points are built).
  const float mid[3] = {0.5f * (g.XP1(1) + g.XP2(1)), 0.5f * (g.XP1(2) + g.XP2(2)), 0.5f * (g.XP1(3) + g.XP2(3))};
  Array2<float, 10, 6> segm;
  for (int r = 1; r <= 10; ++r)
    for (int c = 1; c <= 6; ++c) segm(r, c) = gSegmentationRanges.SEGM[r - 1][c - 1];
  int nseg = 2, st = 0;
  GETSEG(gCardCountBlock.nSEGM, 10, s.IMEMSG, unit, mid, s.XLENG, env.segmentationCoefficient, segm.data(), -1.0f,
         nseg, st);
  if (st < 0) return fail();
  l.NSEG = nseg;
  LAUTSG = 0;
  MGSG84(st);
  if (st < 0) return fail();
  SegmentedGrowthTable& tab = gSegmentedGrowthTable;
  // Each segment owns two load points, one at each end, so a point shared by neighbours appears
  // twice.
  const int K = tab.NLCP / 2;
  // Five head words, 2K positions and 6K load components must fit: 29 words for 3 segments.
  if (5 + 8 * K > kWindRecordLength) return fail();
  // From here on heights count from still water, as the wind profile expects; the end points and
  // the table must be shifted together.
  g.XP1(3) -= DEPTH;
  g.XP2(3) -= DEPTH;
  for (int r = 1; r <= 2 * K; ++r) tab.T(r, 3) -= DEPTH;
  entered = true;
  if (lev >= 6) ListingWrite(2, "(/,A)", " ENTERING SUBROUTINE MWINLO");
  if (lev >= 7) {
    ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
    ListingWrite(1, "(A,3G11.4,A,3G11.4)", "    XP1: ", rio::arr(g.XP1.data(), 3), " XP2: ", rio::arr(g.XP2.data(), 3));
    ListingWrite(1, "(A,G10.4,A,G10.4,A,G10.4,A,G10.4)", "    XLENG=", s.XLENG, " WINDIA=", WINDIA, " ROAIR=",
                 env.airDensity, " VISAIR=", env.airViscosity);
  }

  // 4. Reference arm from MOMT to XP1, member axes.
  const float* momt = env.momentReference;
  // DEPTH is added again to undo the shift, because the moment reference is not measured from
  // still water.
  const float armG[3] = {g.XP1(1) - momt[0], g.XP1(2) - momt[1],
                         g.XP1(3) + DEPTH - momt[2] + gGeometryTables.mudplane};
  float R[3];
  rotate(s.ROTM, armG, R);

  // 5. Reference wind.
  float Vg[3] = {}, VREF[3] = {};
  const float zref[3] = {0.0f, 0.0f, ZREF};
  WINKIN(IPROF, unit, UREF, WDIR, GUSTF, ZREF, ALPHA, TRATIO, zref, Vg, env.gravity, st);
  if (st < 0) return fail();
  const float VREFH = std::sqrt(Vg[0] * Vg[0] + Vg[1] * Vg[1]);
  rotate(s.ROTM, Vg, VREF);

  // 6. The segment count (trace).
  if (lev >= 9) ListingWrite(1, "(A,I3,A,G10.4)", "    NSEG=", l.NSEG, " SLENG=", s.XLENG / static_cast<float>(l.NSEG));

  // 7. Positions of the record.
  const bool writes = gRunControlBlock.passFlags[0] > 0 && gSpecialOptions.OPT[4] != 1;
  float* rec = gMemberLoadWorkBlock.WINREC.data();
  for (int r = 1; r <= 2 * K; ++r) rec[4 + r] = tab.T(r, 4) * g.P1P2;

  // 8. Segments.
  float F[3] = {}, M[3] = {};
  float run = 0.0f;
  float VW[3] = {}, WIVEL[3] = {}, U = 0.0f;
  for (int k = 1; k <= K; ++k) {
    l.ISEG = k;
    const int a = 2 * k - 1;
    const float A[3] = {tab.T(a, 1), tab.T(a, 2), tab.T(a, 3)};
    const float B[3] = {tab.T(a + 1, 1), tab.T(a + 1, 2), tab.T(a + 1, 3)};
    const float Lseg = VECDST(3, A, B);
    // Each end stands for half its segment. For a segment of 5 on a member of 20, w is 0.125 and h
    // is 2.5; X is the distance from XP1 to the segment centre.
    const float w = 0.5f * Lseg / s.XLENG, h = 0.5f * Lseg, X = run + h;
    run += Lseg;
    for (int j = 1; j <= 2; ++j) {
      const int r = a + j - 1;
      const float t = tab.T(r, 5);
      s.HMGRW = t;
      const float D = WINDIA + 2.0f * t;
      res[windword::DIAW] += D * w;
      const float P[3] = {tab.T(r, 1), tab.T(r, 2), tab.T(r, 3)};
      if (lev >= 9) ListingWrite(1, "(A,I3,A,3G11.4)", "    ISEG=", k, " XYZS: ", rio::arr(P, 3));
      // The first end of a later segment reuses the wind of the previous segment's second end, so
      // the segments must follow one another without gaps. Three segments need four evaluations,
      // not six.
      if (k == 1 || j == 2) {
        WINKIN(IPROF, unit, UREF, WDIR, GUSTF, ZREF, ALPHA, TRATIO, P, VW, env.gravity, st);
        if (st < 0) return fail();
        rotate(s.ROTM, VW, WIVEL);
        U = std::sqrt(WIVEL[0] * WIVEL[0] + WIVEL[2] * WIVEL[2]);
        if (lev >= 9) {
          ListingWrite(1, "(A)", "    INTERNAL PARAMETERS MWINLO:");
          ListingWrite(1, "(A,3G11.4,A,3G11.4)", "    WIVELG: ", rio::arr(VW, 3), " WIVEL: ", rio::arr(WIVEL, 3));
        }
      }
      const float RN = U * D / env.airViscosity;
      float CW[3] = {};
      WINCOF(s.ICDWN, kMemberRangeRows, &gMemberRangeTables.XCDWN(1, 6), gCoefficientTables.nCDWRRows, 40, unit,
             gCoefficientTables.CDWR.data(), RN, CW, st);
      if (st < 0) return fail();
      res[windword::CDX] += CW[0] * w;
      res[windword::CD2] += CW[1] * w;
      res[windword::CDZ] += CW[2] * w;
      float FINT[3] = {};
      WINFRC(l.IWXTRA, unit, D, env.airDensity, CW, WIVEL, VREF, FINT, st, IAPPR);
      if (st < 0) return fail();
      if (lev >= 9) ListingWrite(1, "(A,I3,A,3G11.4)", "    ISEG=", k, " FSDR: ", rio::arr(FINT, 3));
      for (int i = 0; i < 3; ++i) F[i] += h * FINT[i];
      // This is the cross product of the arm (0, X, 0) with the force. Both half loads act at the
      // segment centre, not at their own ends.
      M[0] += X * h * FINT[2];
      M[2] -= X * h * FINT[0];
      if (writes) {
        FINT[1] = 0.0f;
        float G[3], O[3];
        rotate(s.ROTINV, FINT, G);
        if (lev >= 9) ListingWrite(1, "(A,I3,A,3G11.4)", "    ISEG=", k, " FINT: ", rio::arr(G, 3));
        // With K 3, the first point of segment 2 starts at 5 + 6 + 6 = 17.
        const int at = 5 + 2 * K + 6 * (k - 1) + 3 * (j - 1);  // 0-based place of the first component
        rotate(s.TRANS, G, O);
        std::copy(O, O + 3, rec + at);
        if (l.IWXTRA == 1) {
          float O1[3], O2[3];
          WINL23(g.XP1.data(), g.XP2.data(), WDIR, VREFH, VW, env.airDensity, CW, D, O1, O2, st);
          if (st < 0) return fail();
          // WINL23 already works in global axes, so ROTINV is not applied as it was for the main
          // load.
          rotate(s.TRANS, O1, O);
          std::copy(O, O + 3, WINXR1.data() + at);
          rotate(s.TRANS, O2, O);
          std::copy(O, O + 3, WINXR2.data() + at);
        }
      }
    }
  }

  // 9. Count and length of the record.
  if (writes) {
    // The minus sign tells WINWRT that the points come in pairs.
    rec[3] = static_cast<float>(-2 * K);
    rec[4] = g.P1P2;
  }

  // 10. Totals.
  float RxF[3];
  // M is taken about XP1; adding R x F moves it to the moment reference before both are turned
  // back to global axes.
  ml::cross3(R, F, RxF);
  const float XMTOT[3] = {M[0] + RxF[0], M[1] + RxF[1], M[2] + RxF[2]};
  float* vwload = res + windword::VWLOAD;
  float* vwmomt = res + windword::VWMOMT;
  rotate(s.ROTINV, F, vwload);
  rotate(s.ROTINV, XMTOT, vwmomt);
  for (int i = 1; i <= 3; ++i) {
    s.VLOAD(i) += vwload[i - 1];
    s.VMOMT(i) += vwmomt[i - 1];
  }
  if (lev >= 9) {
    ListingWrite(1, "(A,3G11.4,A,3G11.4)", "    FMTOT: ", rio::arr(F, 3), " XMTOT: ", rio::arr(XMTOT, 3));
    ListingWrite(1, "(A,3G11.4,A,3G11.4)", "    VWLOAD: ", rio::arr(vwload, 3), " VWMOMT: ", rio::arr(vwmomt, 3));
  }

  // 11. Records.
  if (writes) {
    WINWRT(st);
    if (st < 0) return fail();
  }
  if (lev >= 6) ListingWrite(2, "(/,A)", " LEAVING SUBROUTINE MWINLO");
}
