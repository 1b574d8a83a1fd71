// Member loads in a time-simulated sea: the kinematics of the stored grid
// at a point (ACCVEL), the cut of the loaded part at the simulated surface
// (SURINT), and the Morison, buoyancy and growth loads of the wet piece
// with evenly spaced load points, once with the surface and kinematics of
// the stored grid (MLOA84_TSIM) and once with those of the three
// kinematics sets of the linear superposition (MLOA84_LINSUP).
#include <algorithm>
#include <cmath>
#include <vector>

#include "input/geometry_tables.h"
#include "input/hydro_tables.h"
#include "input/load_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/grid_readback.h"
#include "results/interface_records.h"
#include "memberloads/load_pass_tables.h"
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "model/geo_access.h"
#include "numerics/small_matrix.h"
#include "platform/record_io.h"
#include "storage/storage_services.h"
#include "waves/wave_services.h"

// Integrates the loads on the wet piece of a member at one time step. SURINT shortens the part in
// the shared blocks (XP1, XP2, XLENG, DIST1, DIST2), and simulated_piece_loads takes those ends
// and distances as they stand. Both MLOA84 entry points run that one function, and the Sea
// argument selects where surface, kinematics, load case and buoyancy rules come from. Within the
// point loop data travels through the shared blocks, so growth, kinematics and current have to be
// set before CHYD84 and MORD84 are called. Failures come back as a negative IERR.
constinit MemberKinematicsSets gMemberKinematicsSets;

namespace {

constexpr float kPi = 3.1415927f;

CurrentMemberState& S() { return gCurrentMemberState; }
MemberGeometryBlock& G() { return gMemberGeometryBlock; }
MemberLoopControl& L() { return gMemberLoopControl; }

// Surface level above the sea bed under a point of the stored grid; status
// of SURFEL (0, -1, -2).
int surface_at(const float* p, float& eta) {
  int status = 0;
  SURFEL(p, eta, status);
  return status;
}

// (u, v) of the grid axes back into structure axes, then into member axes.
void grid_to_member(float u, float v, float w, float* out) {
  const CurrentMemberState& s = S();
  // Only the horizontal pair is turned; w passes through as the vertical component before ROTM
  // takes the vector into member axes.
  const float global[3] = {s.ROTWI(1, 1) * u + s.ROTWI(1, 2) * v, s.ROTWI(2, 1) * u + s.ROTWI(2, 2) * v, w};
  ROTV84(global, s.ROTM.data(), out);
}

}  // namespace

// ------------------------------------------------------------------ ACCVEL

void ACCVEL(const float* point, int& IERR) {
  IERR = 0;
  // Interpolates linearly in space between the eight corners of the grid cell, separately in two
  // stored time steps, and then linearly between these two. The result goes to WVEL and WACC in
  // member axes; on failure both keep their former values.
  const GridTransformBlock& t = gGridTransformBlock;
  const SimulationGridBlock& g = gSimulationGridBlock;
  auto fail = [&](int status) {
    IERR = status;
    ml::error_return("ACCVEL", status);
    if (status == -2)
      ListingWrite(6,
                   "(/,A,/,A,F12.3,A,F12.3,A,F12.3,/,A,/,A,/)", "     THE POINT ON THE STRUCTURE WITH COORDINATES:",
                   "     X =", point[0], "   Y =", point[1], "   Z =", point[2],
                   "     IS OUTSIDE THE GENERATED SIMULATION GRID.  ", "     PARAMETER RADMAX ON THE GRID CARD TOO SMALL");
  };
  // A point above the still-water level takes the kinematics of that level.
  float x = point[0], y = point[1], z = std::min(point[2], t.SWL);
  // A nonzero answer from GRDPNT leads to a new search by GRDLEV, and a negative status there
  // means that the point is off the grid. The same value tells SWITCH that the cell has moved.
  int where = 0;
  GRDPNT(x, y, z, where);
  int moved = where;
  if (where != 0) {
    int found = 0;
    GRDLEV(x, y, z, found);
    if (found < 0) return fail(-2);
  } else if (L().ISEG == 1) {
    moved = 1;  // the first point of a part reads its steps afresh
  }
  float time = S().TIME;
  int status = 0;
  SWITCH(time, moved, status);
  if (status < 0) return fail(-1);
  // Keeps the index into DLEX within the stored levels.
  const int level = std::clamp(g.level, 1, kStoredLevels);
  const float c = gStoredGridDescription.DLEX[level - 1];
  // A cell without extent gives the fraction 0, so the lower corner is taken and nothing is
  // divided by zero. The same holds for the height below.
  const float fx = c != 0.0f ? (x - g.X[0]) / c : 0.0f;
  const float fy = c != 0.0f ? (y - g.Y[0]) / c : 0.0f;
  const float dz = g.ZHI - g.ZLO;
  const float fz = dz != 0.0f ? (z - g.ZLO) / dz : 0.0f;
  // Corners 1-4 on the lower level, counter-clockwise from the cell's
  // origin; 5-8 above them.
  const float wx[4] = {1 - fx, fx, fx, 1 - fx}, wy[4] = {1 - fy, 1 - fy, fy, fy};
  float q[2][6] = {};
  for (int slot = 0; slot < 2; ++slot)
    for (int k = 0; k < 8; ++k) {
      // The eight weights add up to 1. With fx = 0.25, fy = 0.5 and fz = 0 the lower corners get
      // 0.375, 0.125, 0.125 and 0.375, and the upper ones 0.
      const float w = wx[k % 4] * wy[k % 4] * (k < 4 ? 1 - fz : fz);
      // A corner takes seven entries in the slot; the first is skipped and the next six are the
      // velocity and acceleration components.
      for (int v = 0; v < 6; ++v) q[slot][v] += w * t.slot[slot][7 * k + 1 + v];
    }
  // Position between the two time steps: TLO = 10, DT = 0.5 and TIME = 10.2 give 0.4. With DT = 0
  // the first slot is used alone.
  const float f = t.DT != 0.0f ? (S().TIME - t.TLO) / t.DT : 0.0f;
  float v[6];
  for (int i = 0; i < 6; ++i) v[i] = q[0][i] + (q[1][i] - q[0][i]) * f;
  MemberGeometryBlock& gm = G();
  grid_to_member(v[0], v[1], v[2], gm.WVEL.data());
  grid_to_member(v[3], v[4], v[5], gm.WACC.data());
}

// ------------------------------------------------------------------ SURINT

void SURINT(int& NOTEXP, int& IERR) {
  IERR = 0;
  // NOTEXP becomes 1 only when both ends lie at or above the surface. A part with both ends below
  // it returns with NOTEXP 0 and its ends unchanged.
  NOTEXP = 0;
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  const int lev = ml::trace();
  if (lev >= 6) ml::entering("SURINT");
  if (lev >= 7)
    ListingWrite(1, "(A,1P,3E12.4,A,3E12.4)", "    XP1: ", rio::arr(g.XP1.data(), 3), " XP2: ", rio::arr(g.XP2.data(), 3));
  float P[3] = {g.XP1(1), g.XP1(2), g.XP1(3)};
  float DIFF = 0.0f;
  // The exits below pass through here, so that the messages and the trace are written once,
  // whatever the outcome.
  auto finish = [&]() {
    if (IERR < 0) {
      ml::error_return("SURINT", IERR);
      if (IERR == -2) {
        ListingWrite(1, "(A,I8)", "     CONVERGENCE NOT ACHIVED, MEMBER NO", ml::user_member());
        ListingWrite(1, "(A,1P,E12.4,A,3E12.4)", "     DIFF=", DIFF, " P: ", rio::arr(P, 3));
      }
    }
    if (lev >= 6) ml::leaving("SURINT");
    if (lev >= 8)
      ListingWrite(1, "(A,1P,3E12.4,A,3E12.4,A,E12.4,A,E12.4,A,I2)", "    XP1: ", rio::arr(g.XP1.data(), 3), " XP2: ",
                   rio::arr(g.XP2.data(), 3), " DIST1=", s.DIST1, " DIST2=", s.DIST2, " NOTEXP=", NOTEXP);
  };
  float ZWP1 = 0.0f, ZWP2 = 0.0f;
  if (surface_at(g.XP1.data(), ZWP1) < 0 || surface_at(g.XP2.data(), ZWP2) < 0) {
    IERR = -1;
    return finish();
  }
  if (lev >= 9) {
    ListingWrite(1, "(A)", "    INTERNAL PARAMETERS SURINT:");
    ListingWrite(1, "(A,1P,E12.4,A,E12.4)", "    ZWP1=", ZWP1, " ZWP2=", ZWP2);
  }
  const float z1 = g.XP1(3), z2 = g.XP2(3);
  // This test comes first, so a part whose two ends lie exactly in the surface counts as not
  // exposed to the water.
  if (z1 >= ZWP1 && z2 >= ZWP2) {
    NOTEXP = 1;
    return finish();
  }
  if (z1 <= ZWP1 && z2 <= ZWP2) return finish();
  const bool case1 = z1 < ZWP1;  // end 1 below, end 2 above
  const float d[3] = {g.XP2(1) - g.XP1(1), g.XP2(2) - g.XP1(2), g.XP2(3) - g.XP1(3)};
  // With waves the surface level changes along the part, so the crossing is found by halving. P
  // starts at end 1, and step i moves it by the length divided by 2 to the power i. With end 1
  // below and the crossing at 0.7 of the length, P visits 0.5, 0.75, 0.625 and 0.6875.
  if (s.H > 0.0f) {
    const float len = ml::norm3(d);
    float step = 1.0f;
    bool converged = false;
    for (int iter = 1; iter <= 30 && !converged; ++iter) {
      const float scale = std::ldexp(1.0f, -iter);
      for (int i = 0; i < 3; ++i) P[i] += step * d[i] * scale;
      float zw = 0.0f;
      if (surface_at(P, zw) < 0) {
        IERR = -1;
        return finish();
      }
      // The gap is taken relative to the part length, so the tolerance of 1.0e-4 means 0.01 on a
      // part 100 long. Thirty steps without reaching it end in status -2.
      DIFF = len > 0.0f ? (zw - P[2]) / len : 0.0f;
      if (lev >= 9) ListingWrite(1, "(A,I3,A,1P,3E12.4,A,E12.4)", "    ITER=", iter, " P: ", rio::arr(P, 3), " DIFF=", DIFF);
      if (std::fabs(DIFF) <= 1.0e-4f) {
        converged = true;
      } else if (DIFF <= 0.0f) {
        step = case1 ? -1.0f : 1.0f;  // P above the surface
      } else {
        step = case1 ? 1.0f : -1.0f;
      }
    }
    if (!converged) {
      IERR = -2;
      return finish();
    }
  } else {
    // In a calm sea the level at end 1 holds for the whole part, and one proportion gives the
    // crossing: level 30 between ends at 20 and 40 gives f = 0.5.
    const float f = d[2] != 0.0f ? (ZWP1 - z1) / d[2] : 0.0f;
    P[0] = g.XP1(1) + f * d[0];
    P[1] = g.XP1(2) + f * d[1];
    P[2] = ZWP1;
  }
  if (case1) {
    // The cut length is measured before the end is overwritten. Only the distance of the cut end
    // is set, so the caller must have given DIST1 and DIST2 their starting values. XLENG loses the
    // same length, which keeps XLENG + DIST1 + DIST2 constant if the cut end had distance 0
    // before.
    s.DIST2 = ml::dist3(P, g.XP2.data());
    s.XLENG -= s.DIST2;
    for (int i = 1; i <= 3; ++i) g.XP2(i) = P[i - 1];
  } else {
    s.DIST1 = ml::dist3(P, g.XP1.data());
    s.XLENG -= s.DIST1;
    for (int i = 1; i <= 3; ++i) g.XP1(i) = P[i - 1];
  }
  finish();
}

// ------------------------------------------------------------------ KINT84

void KINT84(int NSEG, int b, const float* xb, const float* XP1, const float* XP2, const float* end1, const float* end2,
            const float* middle, float* result) {
  // A set has seven values, the surface level followed by three velocities and three
  // accelerations. Boundary b runs from 1 to NSEG + 1; values outside that range take the set of
  // the nearer end.
  auto copy = [&](const float* set) { std::copy(set, set + 7, result); };
  if (b <= 1) return copy(end1);
  if (b >= NSEG + 1) return copy(end2);
  if (NSEG == 2 && b == 2) return copy(middle);
  const float mid[3] = {0.5f * (XP1[0] + XP2[0]), 0.5f * (XP1[1] + XP2[1]), 0.5f * (XP1[2] + XP2[2])};
  const float *lower = end1, *upper = middle, *lowerAt = XP1, *upperAt = mid;
  // Selects the half of the part that holds the boundary. With NSEG = 4, boundary 2 lies in the
  // first half, 3 is the middle and 4 lies in the second. With NSEG = 5 the middle falls between
  // boundaries 3 and 4, so 3 still belongs to the first half.
  const bool firstHalf = NSEG % 2 == 0 ? b <= NSEG / 2 : b <= (NSEG + 1) / 2;
  if (NSEG % 2 == 0 && b == NSEG / 2 + 1) {
    lower = upper = middle;
    lowerAt = upperAt = mid;
  } else if (!firstHalf) {
    lower = middle;
    upper = end2;
    lowerAt = mid;
    upperAt = XP2;
  }
  const float A = ml::dist3(lowerAt, upperAt);
  // Also the way out for the exact middle point, where both reference points coincide and the
  // division below would have a zero divisor.
  if (A < 1.0e-6f) return copy(lower);
  // With NSEG = 4, boundary 2 lies halfway between end 1 and the middle, so f is 0.5 and the
  // result is the mean of the two sets.
  const float f = ml::dist3(lowerAt, xb) / A;
  for (int i = 0; i < 7; ++i) result[i] = lower[i] + (upper[i] - lower[i]) * f;
}

// ------------------------------------------------- loads of the wet piece

namespace {

enum class Sea { Grid, Superposition };

void missing_current(Sea sea, float z) {
  ListingWrite(2, "(/,A,1PG16.8)", " *** NO CURRENT AVAILABLE AT THIS ELEVATION, Z= ", z);
  if (sea == Sea::Grid) {
    ListingWrite(2, "(/,A,I6,A)", "     THE CURRENT PROFILE ", L().ICTAB, " MUST BE DEFINED IN THE RANGE:");
  } else {
    ListingWrite(2, "(/,A)", "     THE CURRENT PROFILE MUST BE DEFINED IN THE RANGE:");
  }
  ListingWrite(1, "(A)", "     - FROM (OR BELOW) THE MUDPLANE LEVEL ");
  if (sea == Sea::Superposition && S().ICSTR == -1)
    ListingWrite(2, "(A,/)", "     - TO (OR ABOVE) MEAN WATER LEVEL");
  else
    ListingWrite(2, "(A,/)", "     - TO (OR ABOVE) THE HIGHEST WAVE CREST ELEVATION");
}

// Load case of the step in the numbering without per-depth load cases, and
// its row in the node-load accumulator of NSEL NDPTH NSTAT load cases.
long long superposition_row() {
  // Rows count from 1, with the time step running fastest, then the depth, then ISEL. With NSTAT =
  // 12, nDPTH = 2, ISEL = 2, DepthIndex = 1 and ISTAT = 3 the row is 3 + 2 * 12 = 27. The product
  // is formed in 64 bits so that large runs do not overflow.
  const MemberLoopControl& l = L();
  return l.ISTAT + (static_cast<long long>(l.ISEL - 1) * gCardCountBlock.nDPTH + DepthIndex - 1) *
                       static_cast<long long>(NSTAT);
}

int clamp_int(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

void load_case(Sea sea, int& lc) {
  if (sea == Sea::Grid) {
    int ierr = 0;
    LDCS84(lc, ierr);
  } else {
    // Row 1 gets the number LONO itself.
    lc = clamp_int(gRunControlBlock.LONO - 1 + superposition_row());
  }
}

// Buoyancy area U of the piece; status -1 when the model access failed.
int buoyancy_area(Sea sea, float D, float& U) {
  const CurrentMemberState& s = S();
  const int b = L().IWBUOY;
  const BuoyancyTotalsBlock& bt = gBuoyancyTotalsBlock;
  const bool superposition = sea == Sea::Superposition;
  // The superposition heeds only option 1 here, while the grid sea also treats 3 and 5 as cases
  // without the full area.
  const bool noBuoyancyOption = superposition ? b == 1 : (b == 1 || b == 3 || b == 5);
  if (gRunControlBlock.IMODE < 1) {
    if (superposition)
      U = s.IFLOO == 1 || b == 1 ? 0.0f : bt.ABUONF;
    else
      U = s.IFLOO == 1 || noBuoyancyOption ? bt.ABUOFL : bt.ABUONF;
    return 0;
  }
  int external = 0, type = 0, nnode = 0, nodes[20] = {};
  GEOELE(s.IBELM, external, type, nnode, nodes, 20);
  if (gSAFE.IERR < 0) return -1;
  // With a model at hand, only elements of type 15 get a buoyancy area. A negative diameter is
  // treated like IFLOO = 1, and OPT[6] decides whether ABUOFL or 0 is used then.
  if (type != 15) {
    U = 0.0f;
  } else if (s.IFLOO == 1 || noBuoyancyOption || D < 0.0f) {
    U = gSpecialOptions.OPT[6] != 0 || noBuoyancyOption ? 0.0f : bt.ABUOFL;
  } else {
    U = bt.ABUONF;
  }
  return 0;
}

// End forces of the hydrostatic pressures to the member's end nodes.
int end_node_loads(Sea sea, float U) {
  const CurrentMemberState& s = S();
  const MemberGeometryBlock& g = G();
  MemberNodeTables& m = gMemberNodeTables;
  const int ibelm = s.IBELM;
  const int nodes[2] = {ibelm >= 1 && ibelm <= static_cast<int>(m.INOD1.size()) ? m.INOD1[static_cast<size_t>(ibelm - 1)] : 0,
                        ibelm >= 1 && ibelm <= static_cast<int>(m.INOD2.size()) ? m.INOD2[static_cast<size_t>(ibelm - 1)] : 0};
  const bool moments = gSpecialOptions.OPT[7] == 0;
  for (int e = 0; e < 2; ++e) {
    // The end forces act along member axis 2 and point into the piece. With U = 0.5 and pressures
    // of 100000 and 80000 they are 50000 and -40000; their sum of 10000 is the axial buoyancy that
    // the caller puts in BUOYF[1].
    const float f[3] = {0.0f, e == 0 ? U * s.HSPRES(1) : -U * s.HSPRES(2), 0.0f};
    float gl[3], oc[6] = {};
    ROTV84(f, s.ROTINV.data(), gl);
    ROTV84(gl, s.TRANS.data(), oc);
    if (moments) {
      float node[3] = {0, 0, 0};
      const int n = nodes[e];
      if (n >= 1 && n <= static_cast<int>(m.NODEX.size()))
        for (int c = 1; c <= 3; ++c) node[c - 1] = m.xyz(n, c);
      // Node heights are brought to the mud plane, from which XP1 and XP2 are measured, before the
      // lever arm is taken.
      node[2] -= gGeometryTables.mudplane;
      const float* end = e == 0 ? g.XP1.data() : g.XP2.data();
      const float d[3] = {end[0] - node[0], end[1] - node[1], end[2] - node[2]};
      float arm[3];
      ROTV84(d, s.TRANS.data(), arm);
      // Arm and force are both in the axes of TRANS at this point, so their product is the moment
      // about the node in those same axes.
      CROSSP(arm, oc, oc + 3);
    }
    int ilc = 0, nlc = 0, ierr = 0;
    // Row and row count must follow the same numbering. The grid sea asks the load-case services
    // for both; the superposition computes them from its own scheme.
    if (sea == Sea::Grid) {
      LDIX84(ilc, ierr);
      if (ierr < 0) return -1;
      NLCS84(nlc, ierr);
      if (ierr < 0) return -1;
    } else {
      ilc = clamp_int(superposition_row());
      nlc = clamp_int(static_cast<long long>(s.NSEL) * gCardCountBlock.nDPTH * NSTAT);
    }
    ierr = 0;
    NODELO(ilc, nodes[e], nlc, s.NNOD, 0, moments ? 6 : 3, oc, gLoadOutputControl.word[8], ierr);
    if (ierr < 0) return -1;
  }
  return 0;
}

// Returns IERR 0, or -1 for a failed service or an unusable segment count, -2 for a missing
// current and -3 for a failed write. VLOAD and VMOMT are set only at the end, so after a failure
// they still hold the values of an earlier call.
void simulated_piece_loads(Sea sea, int& IERR) {
  IERR = 0;
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  MemberLoopControl& l = L();
  MemberLoadWorkBlock& wb = gMemberLoadWorkBlock;
  const EnvironmentConstants& env = gEnvironmentConstants;
  const float RO = env.waterDensity, GR = env.gravity;
  const bool superposition = sea == Sea::Superposition;
  const int lev = ml::trace();
  const MemberKinematicsSets& sets = gMemberKinematicsSets;

  // 1. Entry.
  g.WVEL.fill(0.0f);
  // In a calm sea the point loop does not fill WVEL and WACC, so these zeros are what the
  // coefficients and Morison terms see. The growth values are cleared for the same reason when the
  // growth table is empty.
  g.WACC.fill(0.0f);
  g.CVEL.fill(0.0f);
  s.HSPRES.fill(0.0f);
  s.HMGRW = s.HROUGH = 0.0f;
  l.IMGZON = 0;
  if (lev >= 6) ml::entering("MLOA84");
  if (lev >= 7) {
    ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
    ListingWrite(1, "(A,1P,3E12.4,A,3E12.4)", "    XP1: ", rio::arr(g.XP1.data(), 3), " XP2: ", rio::arr(g.XP2.data(), 3));
    ListingWrite(1, "(A,1P,E12.4,A,E12.4,A,E12.4,A,E12.4,A,I3,A,I3)", "    XLENG=", s.XLENG, " DIA=", s.DIA, " RO=", RO,
                 " G=", GR, " IFLOO=", s.IFLOO, " IWBUOY=", l.IWBUOY);
  }
  auto fail = [&](int status) {
    IERR = status;
    ml::error_return("MLOA84", status);
    if (lev >= 6) ml::leaving("MLOA84");
  };

  // 2. Reference arm from MOMT to XP1, member axes.
  const float* momt = env.momentReference;
  // XP1 is measured from the mud plane and the moment reference is not, hence the added mudplane
  // in z.
  const float armGlobal[3] = {g.XP1(1) - momt[0], g.XP1(2) - momt[1], g.XP1(3) - momt[2] + gGeometryTables.mudplane};
  float R[3];
  ROTV84(armGlobal, s.ROTM.data(), R);
  const float D = ml::table_diameter();

  // 3. Buoyancy area.
  float U = 0.0f;
  if (buoyancy_area(sea, D, U) < 0) return fail(-1);

  // 4. Buoyancy of the piece.
  const bool writes = gRunControlBlock.passFlags[0] > 0;
  float BUOYI[3] = {0, 0, 0}, BUOYF[3] = {0, 0, 0}, XMTB[3] = {0, 0, 0};
  if (U > 1.0e-6f) {
    float E1 = 0.0f, E2 = 0.0f;
    if (superposition) {
      E1 = sets.end1[0];
      E2 = sets.end2[0];
    } else if (surface_at(g.XP1.data(), E1) < 0 || surface_at(g.XP2.data(), E2) < 0) {
      return fail(-1);
    }
    float d1 = E1 - g.XP1(3), d2 = E2 - g.XP2(3);
    // With this option off, both ends are measured from one horizontal plane. If an end lies at
    // the surface the lower level is used, so that end keeps its near-zero depth: levels 31 and 30
    // with ends at 20 and 30 give depths 10 and 0. With both ends deeper the higher level is used.
    if (gSpecialOptions.OPT[5] == 0) {
      const float small = superposition ? 0.01f : 1.0e-6f;
      const float plane = std::max(0.0f, d1) < small || std::max(0.0f, d2) < small ? std::min(E1, E2) : std::max(E1, E2);
      d1 = plane - g.XP1(3);
      d2 = plane - g.XP2(3);
    }
    s.HSPRES(1) = RO * GR * std::max(0.0f, d1);
    s.HSPRES(2) = RO * GR * std::max(0.0f, d2);
    // With OPT[10] set, buoyancy is spread along the piece in its three components. Otherwise the
    // axial part is the difference of the end pressures, BUOYI[1] stays 0 and the axial force
    // reaches the nodes through end_node_loads.
    if (gSpecialOptions.OPT[10] != 0) {
      for (int i = 0; i < 3; ++i) {
        BUOYI[i] = U * RO * GR * s.ROTM(i + 1, 3);
        BUOYF[i] = BUOYI[i] * s.XLENG;
      }
    } else {
      BUOYI[0] = U * RO * GR * s.ROTM(1, 3);
      BUOYI[2] = U * RO * GR * s.ROTM(3, 3);
      BUOYF[0] = BUOYI[0] * s.XLENG;
      BUOYF[1] = U * (s.HSPRES(1) - s.HSPRES(2));
      BUOYF[2] = BUOYI[2] * s.XLENG;
      if (writes && end_node_loads(sea, U) < 0) return fail(-1);
    }
    // Distributed buoyancy is uniform, so its resultant acts at the middle of the piece.
    const float arm[3] = {R[0], R[1] + 0.5f * s.XLENG, R[2]};
    CROSSP(arm, BUOYF, XMTB);
    if (lev >= 9) {
      ListingWrite(1, "(A)", "    INTERNAL PARAMETERS MLOA84:");
      ListingWrite(1, "(A,1P,3E12.4,A,3E12.4,A,2E12.4)", "    BUOYI: ", rio::arr(BUOYI, 3), " BUOYF: ", rio::arr(BUOYF, 3),
                   " HSPRES: ", rio::arr(s.HSPRES.data(), 2));
    }
  }

  // 5, 6. Segments; a calm sea segments as a very long wave (the wave
  // table keeps its own wave length).
  const int iw = l.IW;
  const float waveLength = s.H == 0.0f ? 1.0e8f : (iw >= 1 && iw <= 3000 ? gWaveTable.WACO(iw, 1) : 1.0e8f);
  const float middle[3] = {0.5f * (g.XP1(1) + g.XP2(1)), 0.5f * (g.XP1(2) + g.XP2(2)), 0.5f * (g.XP1(3) + g.XP2(3))};
  Array2<float, 10, 6> segm;
  for (int r = 1; r <= 10; ++r)
    for (int c = 1; c <= 6; ++c) segm(r, c) = gSegmentationRanges.SEGM[r - 1][c - 1];
  int nseg = 0, ierr = 0;
  GETSEG(gCardCountBlock.nSEGM, 10, s.IMEMSG, ml::listing(), middle, s.XLENG, env.segmentationCoefficient, segm.data(),
         waveLength, nseg, ierr);
  if (ierr < 0) return fail(-1);
  // The count is a divisor below and sets how much of RECVAL is filled, so it is checked before
  // either use.
  if (nseg < 1 || nseg > kMaxLoadSegments) {
    ListingWrite(2, "(/,A,I8,A,I6)", " *** LOADED PART NEEDS MORE THAN", nseg, " LOAD SEGMENTS; THE LIMIT IS",
                 kMaxLoadSegments);
    return fail(-1);
  }
  l.NSEG = nseg;
  const float SLENG = s.XLENG / static_cast<float>(nseg);
  if (lev >= 9) ListingWrite(1, "(A,I4,A,1P,E12.4)", "    NSEG=", nseg, " SLENG=", SLENG);
  const int np = nseg + 1;
  float* rec = s.RECVAL.data();
  for (int b = 1; b <= np; ++b) rec[4 + b] = static_cast<float>(b - 1) * SLENG + s.DIST1;

  // 7. Point loop.
  std::vector<float> F(static_cast<size_t>(3 * np), 0.0f), GW(static_cast<size_t>(np), 0.0f);
  std::vector<float> kin(static_cast<size_t>(7 * np), 0.0f), pts(static_cast<size_t>(3 * np), 0.0f);
  float sums[8] = {};  // CD1..CD3, CM1..CM3, DIAI, DIAD
  float aoverd = 0.0f;
  const MarineGrowthTable& mg = gMarineGrowthTable;
  const float addep = gNewWaveCardValues.values[8], adpri = gNewWaveCardValues.values[9];
  bool adHeader = false;
  for (int b = 1; b <= np; ++b) {
    // Must be set before the kinematics: ACCVEL looks for ISEG 1 to read its time steps afresh.
    l.ISEG = b;
    const float f = static_cast<float>(b - 1) / static_cast<float>(nseg);
    float* p = &pts[static_cast<size_t>(3 * (b - 1))];
    for (int i = 0; i < 3; ++i) p[i] = g.XP1(i + 1) + f * (g.XP2(i + 1) - g.XP1(i + 1));
    if (lev >= 9) ListingWrite(1, "(A,I4,A,1P,3E12.4)", "    ISEG=", b, " XYZS:", rio::arr(p, 3));

    // Growth.
    float dz = 0.0f;
    if (l.IWTHE == 8 && int_sat(addep) > 0) dz = b == 1 ? 1.0e-4f : (b == np ? -1.0e-4f : 0.0f);
    if (mg.count > 0) {
      float grwfac = 0.0f;
      GETMGR(mg.count, 100, l.IMEMGR, ml::listing(), p[2], dz, mg.rows.data(), l.IMGZON, s.HMGRW, s.HROUGH, grwfac,
             ierr);
      if (ierr < 0) return fail(-1);
      if (lev >= 9) ListingWrite(1, "(A,1P,E12.4,A,E12.4)", "    HMGRW=", s.HMGRW, " HROUGH=", s.HROUGH);
      if (D >= 0.0f) {
        // Ring area of the growth, thickness t around diameter D: D = 1 and t = 0.1 give 3.1416 *
        // 1.1 * 0.1 = 0.346.
        const float A = kPi * (D + s.HMGRW) * s.HMGRW;
        float gw = 0.0f;
        const int ib = l.IWBUOY;
        // Vertical load per length, positive upwards. In units of RO * GR * A and with grwfac =
        // 0.3 the cases are -0.3, then -1.3, then +1, so the first is the sum of the other two.
        // Other values of IWBUOY leave it at 0.
        if (superposition || (ib >= 0 && ib <= 2))
          gw = -RO * GR * grwfac * A;
        else if (ib == 3)
          gw = -RO * GR * (grwfac + 1.0f) * A;
        else if (ib == 4 || ib == 6)
          gw = RO * GR * A;
        GW[static_cast<size_t>(b - 1)] = gw;
      }
    }

    // Surface and kinematics.
    float eta = 0.0f;
    float* k = &kin[static_cast<size_t>(7 * (b - 1))];
    if (superposition) {
      float set[7];
      KINT84(nseg, b, p, g.XP1.data(), g.XP2.data(), sets.end1, sets.end2, sets.middle, set);
      eta = set[0];
      if (s.H > 0.0f) {
        grid_to_member(set[1], set[2], set[3], g.WVEL.data());
        grid_to_member(set[4], set[5], set[6], g.WACC.data());
      }
    } else {
      if (surface_at(p, eta) < 0) return fail(-1);
      if (s.H > 0.0f) {
        ACCVEL(p, ierr);
        if (ierr < 0) return fail(-1);
      }
    }
    s.ICREST = eta - DEPTH >= 0.0f ? 1 : 0;

    // Current.
    float C[3] = {0, 0, 0};
    wb.VI = wb.VN = 0.0f;
    if (l.ICTAB > 0) {
      int cerr = 0;
      CVEL84(eta - DEPTH, p, l.ICTAB, s.ICSTR, C, cerr);
      if (cerr < 0) {
        missing_current(sea, p[2]);
        return fail(-2);
      }
      // VI is the current along the direction (CBETA, SBETA) and VN its size across it: with 0.8
      // and 0.6, a current (1, 0) gives VI = 0.8 and VN = 0.6.
      wb.VI = s.CBETA * C[0] + s.SBETA * C[1];
      wb.VN = std::fabs(s.CBETA * C[1] - s.SBETA * C[0]);
      ROTV84(C, s.ROTM.data(), g.CVEL.data());
    } else {
      g.CVEL.fill(0.0f);
    }
    if (lev >= 9)
      ListingWrite(1, "(A,1P,3E12.4,A,3E12.4)", "    CVELG: ", rio::arr(C, 3), " CVEL: ", rio::arr(g.CVEL.data(), 3));
    // Kinematics of the point for the kinematics record (occurrence axes).
    {
      float tv[3], ta[3];
      ml::occurrence_kinematics(C, tv, ta);
      k[0] = eta;
      for (int i = 0; i < 3; ++i) {
        k[1 + i] = tv[i];
        k[4 + i] = ta[i];
      }
    }

    // Coefficients.
    bool cdset = false, cmset = false;
    float dinr = 0.0f, ddrg = 0.0f;
    // Reads the growth, kinematics and current of this point from the shared blocks, so it cannot
    // move above them.
    CHYD84(p, cdset, cmset, dinr, ddrg, ierr);
    if (ierr < 0) return fail(-1);
    if (l.IWTHE == 8 && int_sat(addep) > 0 && !(cdset && cmset)) {
      float ad = 0;
      ierr = ml::api_point_coefficients(b, p[2] - DEPTH, ddrg, C, cdset, cmset, adpri, adHeader, ad);
      if (ierr < 0) return fail(-1);
      aoverd += ad;
    }
    if (lev >= 9) ListingWrite(1, "(A,1P,E12.4,A,E12.4)", "    DS_INERT=", dinr, " DSDR=", ddrg);
    for (int i = 0; i < 3; ++i) {
      sums[i] += s.CD(i + 1);
      sums[3 + i] += s.CM(i + 1);
    }
    sums[6] += dinr;
    sums[7] += ddrg;

    // Morison terms.
    float fsin[3] = {0, 0, 0}, fsdr[3] = {0, 0, 0};
    const int ib = l.IWBUOY;
    // The coefficients have already been added to the averages, so a step without Morison loads
    // still reports them while F stays zero.
    const bool noMorison = superposition ? ib == 2 : (ib == 2 || ib == 3 || ib == 6 || s.ISBED == 1);
    if (!noMorison) {
      MORD84(dinr, ddrg, fsin, fsdr);
      if (gSpecialOptions.OPT[8] > 0) MLPR84(41, 42, 43, 44, 45, ml::user_member(), p, SLENG, dinr, ddrg, fsin, fsdr);
    }
    for (int i = 0; i < 3; ++i) F[static_cast<size_t>(3 * (b - 1) + i)] = fsin[i] + fsdr[i];
    if (lev >= 9) {
      ListingWrite(1, "(A,I4,A,1P,3E12.4,A,3E12.4)", "    ISEG=", b, " FSIN: ", rio::arr(fsin, 3), " FSDR: ",
                   rio::arr(fsdr, 3));
      const float fp[3] = {fsin[0] + fsdr[0], fsin[1] + fsdr[1], fsin[2] + fsdr[2]};
      float gl[3], oc[3];
      ROTV84(fp, s.ROTINV.data(), gl);
      ROTV84(gl, s.TRANS.data(), oc);
      ListingWrite(1, "(A,I3,A,I3,A,I6,A,I4,A,I4,A,I4,A,1P,3E12.4)", "    ITYPE=", l.ITYPE, " ISEL=", l.ISEL, " IBELM=",
                   s.IBELM, " ISEA=", l.ISEA, " ISTEP=", l.ISTEP, " ISEG=", b, " FINT:", rio::arr(oc, 3));
    }
  }

  // 8. Step averages.
  const float n = static_cast<float>(np);
  g.CD1 = sums[0] / n;
  g.CD2 = sums[1] / n;
  g.CD3 = sums[2] / n;
  g.CM1 = sums[3] / n;
  g.CM2 = sums[4] / n;
  g.CM3 = sums[5] / n;
  g.DIAI = sums[6] / n;
  g.DIAD = sums[7] / n;
  wb.AOVERD = aoverd / n;
  // These totals are divided in place, so they must start from zero for each step, or a former
  // average would be mixed in.
  g.ROUGHNUM /= n;
  g.RNCD /= n;
  g.RNCM /= n;
  g.KCCD /= n;
  g.KCCM /= n;

  // 9. Integration over the segments.
  float FMTW[3] = {0, 0, 0}, M1 = 0.0f, M3 = 0.0f, WT = 0.0f, MWX = 0.0f, MWY = 0.0f;
  const float h = 0.5f * SLENG;
  for (int j = 1; j <= nseg; ++j) {
    const float* a = &F[static_cast<size_t>(3 * (j - 1))];
    const float* c = &F[static_cast<size_t>(3 * j)];
    for (int i = 0; i < 3; ++i) FMTW[i] += h * (a[i] + c[i]);
    // The force of a segment is placed at its centre, measured from XP1: SLENG = 4 and j = 2 give
    // an arm of 6. Along member axis 2 such an arm gives moments about axes 1 and 3 only.
    const float aj = (static_cast<float>(j) - 0.5f) * SLENG;
    M1 += h * (a[2] + c[2]) * aj;
    M3 -= h * (a[0] + c[0]) * aj;
    const float w = h * (GW[static_cast<size_t>(j - 1)] + GW[static_cast<size_t>(j)]);
    const float* pa = &pts[static_cast<size_t>(3 * (j - 1))];
    const float* pb = &pts[static_cast<size_t>(3 * j)];
    WT += w;
    // Growth load acts along global z, so its moments are kept in global axes and apart from the
    // member-axis sums.
    MWX += (0.5f * (pa[1] + pb[1]) - momt[1]) * w;
    MWY -= (0.5f * (pa[0] + pb[0]) - momt[0]) * w;
  }
  // Moves the moment from XP1 to the reference point by adding the cross product of R and the
  // total force.
  const float XMTW[3] = {M1 + R[1] * FMTW[2] - R[2] * FMTW[1], R[2] * FMTW[0] - R[0] * FMTW[2],
                         M3 + R[0] * FMTW[1] - R[1] * FMTW[0]};

  // 10. Records.
  if (writes) {
    const int unit = gRunControlBlock.interfaceUnit;
    const int formatted = gRunControlBlock.loadFileFormatted ? 1 : 0;
    const int opt5 = gSpecialOptions.OPT[4];
    int lc = 0;
    load_case(sea, lc);
    // Both records share RECVAL and the second overwrites the force block of the first, so the
    // header and distances are laid down anew for each. Distances count from the uncut end 1:
    // DIST1 = 2 and SLENG = 3 give 2, 5, 8.
    auto header = [&]() {
      rec[0] = static_cast<float>(lc);
      rec[1] = static_cast<float>(s.IBELM);
      rec[2] = 0.0f;
      rec[3] = static_cast<float>(np);
      rec[4] = s.XLENG + s.DIST1 + s.DIST2;
      for (int b = 1; b <= np; ++b) rec[4 + b] = static_cast<float>(b - 1) * SLENG + s.DIST1;
    };
    auto write_error = [&](int status) {
      ListingWrite(3, "(/,A,/,I10)", " *** ERROR WRITING TO LOADS INTERFACE FILE :", status);
      fail(-3);
    };
    if (opt5 != 1) {
      header();
      for (int b = 1; b <= np; ++b) {
        const float* fb = &F[static_cast<size_t>(3 * (b - 1))];
        const float member[3] = {fb[0] + BUOYI[0], fb[1] + BUOYI[1], fb[2] + BUOYI[2]};
        float gl[3], oc[3];
        ROTV84(member, s.ROTINV.data(), gl);
        // GW is a global vertical load, so it is added between the two rotations.
        gl[2] += GW[static_cast<size_t>(b - 1)];
        ROTV84(gl, s.TRANS.data(), oc);
        if (lev >= 9) ListingWrite(1, "(A,I4,A,1P,3E12.4)", "    ISEG=", b, " FINT: ", rio::arr(oc, 3));
        for (int i = 0; i < 3; ++i) rec[4 + np + 3 * (b - 1) + 1 + i] = oc[i];
      }
      int status = 0;
      BELW84(gSpecialOptions.OPT[7], unit, formatted, rec, status, 0, 1);
      if (status < 0) return write_error(status);
    }
    if (opt5 != 0) {
      header();
      for (int b = 1; b <= np; ++b)
        for (int i = 0; i < 7; ++i) rec[5 + np + 7 * (b - 1) + i] = kin[static_cast<size_t>(7 * (b - 1) + i)];
      int lines = 0, iostat = 0;
      // Five header entries, np distances and 7 * np values: with nseg = 4 that is 5 + 5 + 35 = 45
      // = 8 * 4 + 13.
      WRTREC(unit, formatted, "BEWAKIN ", rec, 8 * nseg + 13, nullptr, 0, 0, lines, iostat);
      if (iostat != 0) return write_error(iostat);
    }
  }

  // 11. Totals of the step (set: one call per step).
  float FMTOT[3], XMTOT[3];
  for (int i = 0; i < 3; ++i) {
    FMTOT[i] = FMTW[i] + BUOYF[i];
    XMTOT[i] = XMTW[i] + XMTB[i];
  }
  ROTV84(FMTOT, s.ROTINV.data(), s.VLOAD.data());
  ROTV84(XMTOT, s.ROTINV.data(), s.VMOMT.data());
  // WT, MWX and MWY are already in global axes and must not go through ROTINV, so they are added
  // after the rotation.
  s.VLOAD(3) += WT;
  s.VMOMT(1) += MWX;
  s.VMOMT(2) += MWY;
  l.ISEG = np + 1;
  if (lev >= 9) {
    ListingWrite(1, "(A,1P,3E12.4,A,3E12.4)", "    XMTW: ", rio::arr(XMTW, 3), " XMTB: ", rio::arr(XMTB, 3));
    ListingWrite(1, "(A,1P,3E12.4,A,3E12.4)", "    FMTOT: ", rio::arr(FMTOT, 3), " XMTOT: ", rio::arr(XMTOT, 3));
    ListingWrite(1, "(A,1P,3E12.4,A,3E12.4)", "    VLOAD: ", rio::arr(s.VLOAD.data(), 3), " VMOMT: ",
                 rio::arr(s.VMOMT.data(), 3));
  }
  if (lev >= 6) ml::leaving("MLOA84");
}

}  // namespace

// Needs the stored grid in place, since surface and kinematics are looked up point by point.
void MLOA84_TSIM(int& IERR) { simulated_piece_loads(Sea::Grid, IERR); }

// Reads gMemberKinematicsSets, so the sets for both ends and the middle of the present piece must
// be filled before the call.
void MLOA84_LINSUP(int& IERR) { simulated_piece_loads(Sea::Superposition, IERR); }
