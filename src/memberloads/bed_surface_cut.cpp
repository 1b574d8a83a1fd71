// The loaded part XP1..XP2 of a member cut at the sea bed and at the water
// surface of the current wave state.
#include <cmath>

#include "memberloads/load_pass_tables.h"
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "platform/record_io.h"
#include "waves/point_kinematics.h"
#include "waves/wave_services.h"

// Shortens the loaded part of a member to what lies above the sea bed and below the water surface.
// BINT84 cuts at z = 0 and WINT84 at the surface; both move an end of XP1..XP2 in place, so the
// caller must set the part first and a cut builds on the one before. WCLS84 runs both for a given
// level and sorts the member into dry, wet or crossing. The flags here tell later code which end
// was cut at the bed and which end is wet (-1) or dry (0).
int ISBEND = 0;
int ISBLOW = 0;
int IWET1 = -1;
int IWET2 = -1;

namespace {

MemberGeometryBlock& G() { return gMemberGeometryBlock; }
CurrentMemberState& S() { return gCurrentMemberState; }

// The default notexp of -2 means there is no such flag to print.
void trace_part(bool withDistances, int notexp = -2) {
  const MemberGeometryBlock& g = G();
  if (withDistances) {
    if (notexp == -2)
      ListingWrite(1, "(A,1P,3E12.4,A,3E12.4,A,E12.4,A,E12.4)", "    XP1: ", rio::arr(g.XP1.data(), 3), "  XP2: ",
                   rio::arr(g.XP2.data(), 3), "  DIST1=", S().DIST1, "  DIST2=", S().DIST2);
    else
      ListingWrite(1, "(A,1P,3E12.4,A,3E12.4,A,E12.4,A,E12.4,A,I3)", "    XP1: ", rio::arr(g.XP1.data(), 3),
                   "  XP2: ", rio::arr(g.XP2.data(), 3), "  DIST1=", S().DIST1, "  DIST2=", S().DIST2,
                   "  NOTEXP=", notexp);
  } else {
    ListingWrite(1, "(A,1P,3E12.4,A,3E12.4)", "    XP1: ", rio::arr(g.XP1.data(), 3), "  XP2: ",
                 rio::arr(g.XP2.data(), 3));
  }
}

using ml::user_member;

// Moves end `end` (1 or 2) of the part onto point q.
void move_end(int end, const float* q) {
  MemberGeometryBlock& g = G();
  CurrentMemberState& s = S();
  float* x = end == 1 ? g.XP1.data() : g.XP2.data();
  // The distance has to be measured before the loop overwrites the old end.
  const float d = ml::dist3(x, q);
  (end == 1 ? s.DIST1 : s.DIST2) = d;
  s.XLENG -= d;
  for (int i = 0; i < 3; ++i) x[i] = q[i];
}

}  // namespace

void BINT84(int& IERR) {
  const int lev = ml::trace();
  if (lev >= 6) ListingWrite(1, "(A)", " ENTERING SUBROUTINE BINT84");
  if (lev >= 7) {
    ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
    trace_part(false);
  }
  MemberGeometryBlock& g = G();
  const float z1 = g.XP1(3), z2 = g.XP2(3);
  // An end exactly on the bed counts as above it, so a part resting on the bed is left alone.
  if (z1 >= 0.0f && z2 >= 0.0f) {
    ISBEND = 0;
    ISBLOW = 0;
  } else {
    ISBLOW = -1;
    ISBEND = 0;
    int end = 0;
    // The tests are strict, so a part wholly at or below the bed gets ISBLOW = -1 but is not cut.
    if (z1 < 0.0f && 0.0f < z2) end = 1;
    if (z2 < 0.0f && 0.0f < z1) end = 2;
    if (end != 0) {
      // Fraction of the way from end 1 to the bed: z1 = -2 and z2 = 6 give 0.25. The z of the cut
      // point is then written as exactly 0.
      const float f = -z1 / (z2 - z1);
      const float q[3] = {g.XP1(1) + (g.XP2(1) - g.XP1(1)) * f, g.XP1(2) + (g.XP2(2) - g.XP1(2)) * f, 0.0f};
      move_end(end, q);
      ISBEND = end;
    }
  }
  if (lev >= 6) ListingWrite(1, "(A)", " LEAVING SUBROUTINE BINT84");
  if (lev >= 8) {
    ListingWrite(1, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
    trace_part(true);
  }
}

// IERR is written on failure and not cleared on entry, so the caller must pass it in as zero.
// IMDRY is set for a wholly dry or wholly wet part and keeps its earlier value for a crossing one.
void WINT84(int& NOTEXP, int& IERR) {
  const int lev = ml::trace();
  if (lev >= 6) ListingWrite(1, "(A)", " ENTERING SUBROUTINE WINT84");
  if (lev >= 7) {
    ListingWrite(1, "(A)", "    WITH COMMON INPUT PARAMETERS:");
    trace_part(false);
  }
  MemberGeometryBlock& g = G();
  CurrentMemberState& s = S();
  NOTEXP = 0;
  auto finish = [&]() {
    if (IERR < 0) ml::error_return("WINT84", IERR);
    if (lev >= 6) ListingWrite(1, "(A)", " LEAVING SUBROUTINE WINT84");
    if (lev >= 8) {
      ListingWrite(1, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
      trace_part(true, NOTEXP);
    }
  };
  int ierr = 0;
  float zw1 = 0.0f, zw2 = 0.0f;
  WSUR84(g.XP1.data(), zw1, ierr);
  if (ierr >= 0) WSUR84(g.XP2.data(), zw2, ierr);
  if (ierr < 0) {
    IERR = -1;
    return finish();
  }
  if (lev >= 9) {
    ListingWrite(1, "(A)", "    INTERNAL PARAMETERS WINT84:");
    ListingWrite(1, "(A,1P,E12.4,A,E12.4)", "    ZWP1=", zw1, "  ZWP2=", zw2);
  }
  const float z1 = g.XP1(3), z2 = g.XP2(3);
  // This test comes first, so a part lying exactly in the surface counts as dry.
  if (zw1 <= z1 && zw2 <= z2) {
    NOTEXP = 1;
    gMemberLoopControl.IMDRY = 1;
    IWET1 = IWET2 = 0;
    return finish();
  }
  if (z1 <= zw1 && z2 <= zw2) {
    gMemberLoopControl.IMDRY = -1;
    IWET1 = IWET2 = -1;
    return finish();
  }
  // Past the two returns one end is strictly below the surface and the other strictly above, so
  // looking at end 1 settles both.
  const bool end1Wet = z1 < zw1;
  IWET1 = end1Wet ? -1 : 0;
  IWET2 = end1Wet ? 0 : -1;
  const int moved = end1Wet ? 2 : 1;

  float q[3];
  if (s.H <= 0.0f) {
    // Without waves one level serves the whole part, so the crossing follows by proportion: z1 =
    // 90, z2 = 110 and a level of 100 give 0.5.
    const float f = (zw1 - z1) / (z2 - z1);
    for (int i = 0; i < 3; ++i) q[i] = g.XP1(i + 1) + f * (g.XP2(i + 1) - g.XP1(i + 1));
  } else {
    float D[3];
    for (int i = 0; i < 3; ++i) D[i] = g.XP2(i + 1) - g.XP1(i + 1);
    const float L = ml::norm3(D);
    float P[3] = {g.XP1(1), g.XP1(2), g.XP1(3)};
    float sgn = 1.0f, diff = 0.0f;
    bool converged = false;
    float scale = 1.0f;
    for (int it = 1; it <= 30; ++it) {
      // Bisection along the part: the first step goes from end 1 to the middle, and each later
      // step is half as long as the one before.
      scale *= 0.5f;
      for (int i = 0; i < 3; ++i) P[i] += sgn * D[i] * scale;
      float zw = 0.0f;
      WSUR84(P, zw, ierr);
      if (ierr < 0) {
        IERR = -1;
        return finish();
      }
      // The miss is relative to the length of the part, so on a length of 50 the accepted gap is
      // 0.005.
      diff = (zw - P[2]) / L;
      if (lev >= 9)
        ListingWrite(1, "(A,I3,A,1P,3E12.4,A,E12.4)", "    ITER=", it, "  P: ", rio::arr(P, 3), "  DIFF=", diff);
      if (std::fabs(diff) <= 1.0e-4f) {
        converged = true;
        break;
      }
      const bool below = diff > 0.0f;
      // Steps towards end 2 while P is on the same side of the surface as end 1, and back
      // otherwise.
      sgn = (below && end1Wet) || (!below && !end1Wet) ? 1.0f : -1.0f;
    }
    if (!converged)
      ListingWrite(4, "(/,A,/,A,A,/,A,I10,A,1P,E12.4,A,3E12.4)", " *** WARNING FROM WINT84",
                   "     CONVERGENCE NOT ACHIEVED WHEN CALCULATING", " WAVE/MEMBER INTERSECTION", "     MEMBER NO",
                   user_member(), "  DIFF=", diff, "  P: ", rio::arr(P, 3));
    // If the search ran out of steps, the last point is used after the warning.
    for (int i = 0; i < 3; ++i) q[i] = P[i];
  }
  move_end(moved, q);
  finish();
}

// IDRY becomes 1 for a dry part, -1 for a member with both original ends at or below ZLEV, and 0
// for a crossing one. WINT84 asks WSUR84 for the surface rather than using ZLEV, so the wave state
// must agree with ZLEV.
void WCLS84(float ZLEV, int& IDRY, int& IERR) {
  CurrentMemberState& s = S();
  MemberGeometryBlock& g = G();
  IDRY = 0;
  if (s.P1(3) < 0.0f || s.P2(3) < 0.0f) {
    int ierr = 0;
    BINT84(ierr);
    if (ierr < 0) {
      IERR = -100;
      return;
    }
  }
  const float z1 = g.XP1(3), z2 = g.XP2(3), Z = ZLEV;
  if ((z1 > Z && z2 > Z) || (z1 == Z && z2 > Z) || (z2 == Z && z1 > Z)) {
    IDRY = 1;
    if (Z < s.P1(3)) return;
  }
  if (!(Z < s.P1(3)) && s.P2(3) <= Z) {
    IDRY = -1;
    return;
  }
  if (IDRY == 0) {
    int notexp = 0, ierr = 0;
    WINT84(notexp, ierr);
    if (ierr < 0) IERR = -200;
  }
}
