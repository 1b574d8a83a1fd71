// Small helpers shared by the member-load routines: trace level, the
// error-return lines, integers held in real tables, vector arithmetic.
#pragma once

#include <cmath>
#include <string_view>

#include "frame/page.h"
#include "memberloads/load_pass_tables.h"
#include "waves/member_state.h"
#include "platform/numconv.h"
#include "waves/wave_services.h"

namespace ml {

inline int trace() { return gPrintControlBlock.traceLevel; }
inline int listing() { return gPrintControlBlock.listingUnit; }

// Blank line, " *** ERROR RETURN FROM name" and "     ERROR FLAG = " status (I5).
inline void error_return(std::string_view name, int status) {
  ListingWrite(3, "(/,A,A,/,A,I5)", " *** ERROR RETURN FROM ", name, "     ERROR FLAG = ", status);
}
inline void entering(std::string_view name) { ListingWrite(2, "(/,A,A)", " ENTERING SUBROUTINE ", name); }
inline void leaving(std::string_view name) { ListingWrite(1, "(A,A)", " LEAVING SUBROUTINE ", name); }

// User number of the current member (IBELM) in the member tables; 0 when
// IBELM lies outside them.
inline int user_member() {
  const int i = gCurrentMemberState.IBELM;
  const MemberNodeTables& m = gMemberNodeTables;
  return i >= 1 && i <= static_cast<int>(m.MEMBEX.size()) ? m.MEMBEX[static_cast<size_t>(i) - 1] : 0;
}
// Diameter of the current member in the member tables; the member's own
// diameter when IBELM lies outside them.
inline float table_diameter() {
  const int i = gCurrentMemberState.IBELM;
  const MemberNodeTables& m = gMemberNodeTables;
  return i >= 1 && i <= static_cast<int>(m.DIAM.size()) ? m.DIAM[static_cast<size_t>(i) - 1] : gCurrentMemberState.DIA;
}

// Whether a distributed-load record of the step's load case (IRECLC) was
// written, and marking it so.
bool record_flag();
void set_record_flag();

// Whether MPRT card k selects the current step (perDepth: the per-depth
// numbering is consulted when it is in force).
bool request_matches(int k, bool perDepth);
// The member header of the print requests: "    MEMBER        NO" and the
// sea state.
void member_header();

// The member's force, moment and step averages back to zero at the start
// of a step.
inline void clear_step_results() {
  CurrentMemberState& s = gCurrentMemberState;
  MemberGeometryBlock& g = gMemberGeometryBlock;
  s.VLOAD.fill(0.0f);
  s.VMOMT.fill(0.0f);
  g.CD1 = g.CD2 = g.CD3 = g.CM1 = g.CM2 = g.CM3 = g.DIAI = g.DIAD = g.CTID = 0.0f;
  g.ROUGHNUM = g.RNCD = g.RNCM = g.KCCD = g.KCCM = 0.0f;
  gMemberLoadWorkBlock.AOVERD = 0.0f;
}
// Band of a time-domain sea state, 1.5 H about the still-water level: -1
// when both member ends lie at or below it, 1 when both lie at or above
// it, else 0.
inline int simulated_sea_band() {
  const CurrentMemberState& s = gCurrentMemberState;
  const float upper = DEPTH + 1.5f * s.H, lower = DEPTH - 1.5f * s.H;
  if (s.P1(3) <= lower && s.P2(3) <= lower) return -1;
  if (s.P1(3) >= upper && s.P2(3) >= upper) return 1;
  return 0;
}
// The loaded part back to the whole member.
inline void whole_member() {
  CurrentMemberState& s = gCurrentMemberState;
  MemberGeometryBlock& g = gMemberGeometryBlock;
  g.XP1 = s.P1;
  g.XP2 = s.P2;
  s.XLENG = g.P1P2;
  s.DIST1 = s.DIST2 = 0.0f;
}
// The amplitude-over-diameter table: its header (before the rows of the
// first segment) and the row of one point; "Fixed" for a coefficient that a
// member-specific source set.
void aoverd_header();
void aoverd_row(int point, int type, float ad, bool cdset, bool cmset);
// The API coefficients of a load point at ZSEG above still water (wave
// theory 8 with the NEWW card's depth option): CD and CM where no
// member-specific source set them, the point's A/D in AD and, when ADPRI asks,
// its row of the A/D table (with the header before the first point's row).
// Returns the status of FCOF84.
int api_point_coefficients(int point, float zseg, float ddrg, const float* C, bool cdset, bool cmset, float adpri,
                           bool& adHeader, float& ad);

// Whether the coefficients CHYD84 gives a load point depend on nothing of
// the point but the member diameter, the growth thickness and the growth
// zone (no coefficient tables, API model, conductor shielding or trace
// print): then points alike in these get the same coefficients.
bool coefficients_by_growth_only();

// An integer held in a real table: +0.1 and truncation.
inline int ival(float x) { return int_sat(static_cast<double>(x) + 0.1); }

// The point's wave velocity plus the current C, and its wave acceleration,
// in occurrence axes: the values of the kinematics record.
inline void occurrence_kinematics(const float* C, float* velocity, float* acceleration) {
  const CurrentMemberState& s = gCurrentMemberState;
  const MemberGeometryBlock& g = gMemberGeometryBlock;
  float v[3], a[3], tc[3];
  ROTV84(g.WVEL.data(), s.ROTINV.data(), v);
  ROTV84(g.WACC.data(), s.ROTINV.data(), a);
  ROTV84(v, s.TRANS.data(), velocity);
  ROTV84(a, s.TRANS.data(), acceleration);
  ROTV84(C, s.TRANS.data(), tc);
  for (int i = 0; i < 3; ++i) velocity[i] += tc[i];
}

inline float dot3(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline float norm3(const float* a) { return std::sqrt(dot3(a, a)); }
inline void cross3(const float* a, const float* b, float* c) {
  const float c0 = a[1] * b[2] - a[2] * b[1];
  const float c1 = a[2] * b[0] - a[0] * b[2];
  const float c2 = a[0] * b[1] - a[1] * b[0];
  c[0] = c0;
  c[1] = c1;
  c[2] = c2;
}
inline float dist3(const float* a, const float* b) {
  const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  return norm3(d);
}

}  // namespace ml
