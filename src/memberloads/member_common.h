// Small helpers shared by the member-load routines: trace level, the
// error-return lines, integers held in real tables, vector arithmetic.
#pragma once

#include <cmath>
#include <string_view>

#include "frame/page.h"
#include "loads/loads_services.h"
#include "memberloads/member_state.h"
#include "platform/numconv.h"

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

// An integer held in a real table: +0.1 and truncation.
inline int ival(float x) { return int_sat(static_cast<double>(x) + 0.1); }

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
