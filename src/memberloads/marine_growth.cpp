// Marine growth of a member: the MGRW rows by elevation and member
// reference, the number of load segments from the SEGM rows, and the load
// points of a member part from its actual growth points (with the member
// debug print of routine code 222).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <immintrin.h>

#include "input/control_tables.h"
#include "input/hydro_tables.h"
#include "input/run_blocks.h"
#include "memberloads/load_pass_tables.h"
#include "memberloads/member_common.h"
#include "memberloads/memberloads_services.h"
#include "memberloads/module_data.h"
#include "model/model_services.h"
#include "numerics/small_matrix.h"
#include "platform/record_io.h"

constinit SegmentedGrowthTable gSegmentedGrowthTable;

namespace {

int nint(float x) { return nint_sat(x); }

void error_lines(int unit, std::string_view name) {
  PagedWrite(unit, 2, "(A,A,/,A,I5)", " *** ERROR RETURN FROM ", name, "     ERROR FLAG = ", -1);
}

}  // namespace

// Looks up the growth at Z0 + DZ, first in the rows whose column 6 equals IMEM, then in the
// general rows of reference 0. If neither covers the level, the outputs stay 0 without an error.
// The rows of one reference must stand together, because everything from the first to the last
// match is taken as one block.
void GETMGR(int NMGRW, int LD, int IMEM, int unit, float Z0, float DZ, const float* table, int& INFLG,
            float& thickness, float& roughness, float& growthFactor, int& IERR) {
  const float Z = Z0 + DZ;
  INFLG = 0;
  thickness = roughness = growthFactor = 0.0f;
  IERR = 0;
  auto col = [&](int c) { return table + static_cast<std::ptrdiff_t>(c - 1) * LD; };
  auto at = [&](int r, int c) { return col(c)[r - 1]; };
  const int n = std::min(NMGRW, LD);
  int R = IMEM;
  for (;;) {
    int u = 0, t = 0;
    for (int r = 1; r <= n; ++r)
      if (nint(at(r, 6)) == R) {
        if (u == 0) u = r;
        t = r;
      }
    if (u > 0) {
      // A negative column 1 in the first row marks a profile, with levels in column 2 and values
      // in columns 3, 4, 5 and 7 for TABINT. Otherwise columns 1 and 2 bound an interval of
      // constant values.
      if (at(u, 1) < 0.0f) {
        const int m = t - u + 1;
        float y = 0.0f;
        int status = 0;
        TABINT("CONSTANT", "CONSTANT", m, col(2) + (u - 1), col(3) + (u - 1), Z, y, status);
        if (status < 0) {
          IERR = -1;
          error_lines(unit, "GETMGR");
          return;
        }
        if (status == 0) {
          thickness = y;
          TABINT("CONSTANT", "CONSTANT", m, col(2) + (u - 1), col(4) + (u - 1), Z, roughness, status);
          float flag = 0.0f;
          TABINT("CONSTANT", "CONSTANT", m, col(2) + (u - 1), col(5) + (u - 1), Z, flag, status);
          INFLG = nint(flag);
          TABINT("CONSTANT", "CONSTANT", m, col(2) + (u - 1), col(7) + (u - 1), Z, growthFactor, status);
          return;
        }
        thickness = 0.0f;
      } else {
        // The lower bound is included and the upper is not: with rows 0 to 10 and 10 to 20, Z = 10
        // takes the second. Where rows overlap, the first one wins.
        for (int j = u; j <= t; ++j)
          if (at(j, 1) <= Z && Z < at(j, 2)) {
            thickness = at(j, 3);
            roughness = at(j, 4);
            INFLG = ml::ival(at(j, 5));
            growthFactor = at(j, 7);
            return;
          }
      }
    }
    // Reference 0 is the last round; without this test a level that no row covers would keep the
    // loop running.
    if (R == 0) return;
    R = 0;
  }
}

// Starts from coefficient * length / referenceLength, then corrects the count by the shortest and
// longest segment lengths of the matching row. With coefficient 2, length 30 and referenceLength
// 10 the start is 6; a shortest length of 10 rejects 30 / 6 = 5 and gives 30 / 10 = 3. On success
// IERR is left as the caller set it.
void GETSEG(int NSEGM, int LD, int IMEM, int unit, const float* point, float length, float defaultCoefficient,
            const float* table, float referenceLength, int& NSEG, int& IERR) {
  auto at = [&](int r, int c) { return table[(r - 1) + static_cast<std::ptrdiff_t>(c - 1) * LD]; };
  const int n = std::min(NSEGM, LD);
  const float z = point[2];
  auto find = [&](int ref) {
    int first = 0, last = 0;
    for (int r = 1; r <= n; ++r)
      if (nint(at(r, 6)) == ref) {
        if (first == 0) first = r;
        last = r;
      }
    if (first == 0) return 0;
    for (int r = first; r <= last; ++r)
      if (at(r, 1) <= z && z < at(r, 2)) return r;
    return 0;
  };
  int row = find(IMEM);
  if (row == 0 && IMEM != 0) row = find(0);
  float seg = defaultCoefficient;
  if (row > 0) {
    seg = at(row, 3);
    // A coefficient below 1.0e-6 counts as not given.
    if (seg < 1.0e-6f) seg = defaultCoefficient;
  }
  // Exactly -1 is a code for two segments, not a length, and must be tested before the next
  // branch, which would reject it.
  if (referenceLength == -1.0f) {
    NSEG = 2;
  } else if (referenceLength <= 1.0e-6f) {
    IERR = -1;
    NSEG = 0;
    error_lines(unit, "GETSEG");
    return;
  } else {
    NSEG = std::clamp(int_sat(static_cast<double>(seg) * length / referenceLength), 2, 20);
  }
  if (row == 0) return;
  const float slmin = at(row, 4), slmax = at(row, 5);
  if (slmin > 1.0e-6f && length / NSEG < slmin) NSEG = std::max(nint_sat(length / slmin), 2);
  // The longest length is applied last, so it prevails when the two limits conflict, within the
  // final range of 2 to 20.
  if (slmax > 1.0e-6f && length / NSEG > slmax) NSEG = nint_sat(length / slmax);
  NSEG = std::clamp(NSEG, 2, 20);
}

// T needs room for 2 N values: the first N are the thicknesses at the levels Z, the next N repeat
// them where INFLG is positive and stay 0 elsewhere. MCFM84 uses the second half.
void MGTH84(int N, const float* Z, float* T, int& IERR) {
  for (int j = 0; j < 2 * N; ++j) T[j] = 0.0f;
  const MarineGrowthTable& g = gMarineGrowthTable;
  if (g.count <= 0) return;
  for (int j = 0; j < N; ++j) {
    int inflg = 0;
    float t = 0.0f, r = 0.0f, f = 0.0f;
    GETMGR(g.count, 100, gMemberLoopControl.IMEMGR, gPrintControlBlock.printUnit, Z[j], 0.0f, g.rows.data(), inflg,
           t, r, f, IERR);
    T[j] = t;
    if (inflg > 0) T[N + j] = t;
  }
}

namespace {

using ml::user_member;

}  // namespace

// Sets flag to 1 when an MDBG row with this code selects the current member, else to -1. A 0 for
// the type or ISEL accepts whatever is current; the member range includes both ends.
void DBGM84(int code, int& flag) {
  flag = -1;
  const MemberDebugTable& d = gMemberDebugTable;
  const int rows = std::clamp(d.count, 0, 10);
  for (int r = 0; r < rows; ++r) {
    const int* row = d.rows[r];
    if (row[7] != code) continue;
    // Entry 6 picks the number to compare: positive the internal IBELM, negative the user number,
    // 0 the one used last. That one is kept across rows and calls, and is stored before the
    // filters below, so the order of rows matters.
    int member = gPreviousDebugMember;
    if (row[6] > 0) member = gCurrentMemberState.IBELM;
    if (row[6] < 0) member = user_member();
    gPreviousDebugMember = member;
    if (row[0] != 0 && row[0] != gMemberLoopControl.ITYPE) continue;
    if (row[1] != 0 && row[1] != gMemberLoopControl.ISEL) continue;
    if (member < row[4] || member > row[5]) continue;
    flag = 1;
    return;
  }
}

namespace {

// ---------------------------------------------------------------- debug print

constexpr int kPrint = 6;

void line(std::string_view text) { PagedWrite(kPrint, 1, "(A)", text); }

void table_heading(std::string_view title) {
  line(title);
  PagedWrite(kPrint, 1, "(4X,A9,9A14)", "INTERVAL", "X", "Y", "Z", "RL", "THICK", "ROUGH", "DENSF", "INERT", "EQ");
}

// Rows of a growth table; marks (when given) put ">" before inserted points.
void table_rows(const float* t, int R, int n, const int* marks) {
  // Rows come in pairs, the start and end of an interval, so (p + 1) / 2 numbers them: rows 3 and
  // 4 both print 2.
  for (int p = 1; p <= n; ++p) {
    float v[7];
    for (int c = 1; c <= 7; ++c) v[c - 1] = t[(p - 1) + static_cast<std::ptrdiff_t>(c - 1) * R];
    const int inert = int_sat(t[(p - 1) + static_cast<std::ptrdiff_t>(7) * R]);
    const int eq = int_sat(t[(p - 1) + static_cast<std::ptrdiff_t>(8) * R]);
    const std::string_view mark = marks && marks[p - 1] == 1 ? "  >" : "   ";
    PagedWrite(kPrint, 1, "(A,1X,I9,1P,7E14.6,2I14)", mark, (p + 1) / 2, rio::arr(v, 7), inert, eq);
  }
}

// Whether an MDBG row of code 222 asks for the print of this member part.
bool print_requested(int lc, int np, bool fullyExposed) {
  const MemberDebugTable& d = gMemberDebugTable;
  const MemberLoopControl& l = gMemberLoopControl;
  const CurrentMemberState& s = gCurrentMemberState;
  const int rows = std::clamp(d.count, 0, 10);
  bool selected = false;
  int kind = 0;
  for (int r = 0; r < rows; ++r) {
    const int* row = d.rows[r];
    if (row[7] != 222) continue;
    kind = row[6];
    const int member = kind > 0 ? s.IBELM : user_member();
    const bool inRange = member >= row[4] && member <= row[5];
    // With internal numbering, a negative step entry names a load case instead: -12 selects case
    // 12 without comparing type, ISEL, sea state or step.
    if (kind > 0 && row[3] < 0) {
      if (lc == -row[3] && s.IBELM >= row[4] && s.IBELM <= row[5]) selected = true;
      continue;
    }
    auto eq = [](int want, int have) { return want == 0 || want == have; };
    if (eq(row[0], l.ITYPE) && eq(row[1], l.ISEL) && eq(row[2], l.ISEA) && eq(row[3], l.ISTEP) && inRange) {
      selected = true;
      break;
    }
  }
  if (!selected) return false;
  const bool horizontal = s.P1(3) == s.P2(3);
  const bool vertical = s.P1(1) == s.P2(1) && s.P1(2) == s.P2(2);
  // The sign of kind chose the numbering; its size narrows the print: 2 partly exposed, 3 at least
  // three growth points, 4 level, 5 upright. Level and upright mean exactly equal coordinates.
  switch (std::abs(kind)) {
    case 2: return !fullyExposed;
    case 3: return np >= 3;
    case 4: return horizontal;
    case 5: return vertical;
    default: return true;
  }
}

void print_header(int lc, bool fullyExposed) {
  const CurrentMemberState& s = gCurrentMemberState;
  const MemberLoopControl& l = gMemberLoopControl;
  const MemberGeometryBlock& g = gMemberGeometryBlock;
  std::string groups;
  for (int k = 0; k < 18; ++k) groups += "[-][ ]";
  line(groups);
  auto value = [](std::string_view label, int v) { PagedWrite(kPrint, 1, "(A,I10)", label, v); };
  value(" IBELM  = ", s.IBELM);
  value(" IBELMEX= ", user_member());
  value(" ITYPE  = ", l.ITYPE);
  value(" ISEL   = ", l.ISEL);
  line(" xxxxxxxxxxxxxx");
  value(" IBELMG = ", gMemberNodeTables.IMEMBG);
  value(" IMEMBG = ", gMemberNodeTables.IMEMBG);
  line(" xxxxxxxxxxxxxx");
  value(" LOAPAS = ", gRunControlBlock.passCounter);
  value(" ISEA   = ", l.ISEA);
  value(" ISTEP  = ", l.ISTEP);
  value(" ISTAT  = ", l.ISTAT);
  PagedWrite(kPrint, 1, "(A,2I10)", " LLC    = ", lc, gRunControlBlock.LONO);
  line(" xxxxxxxxxxxxxx");
  PagedWrite(kPrint, 1, "(A,1P,3E14.6)", "XP1    : ", rio::arr(g.XP1.data(), 3));
  PagedWrite(kPrint, 1, "(A,1P,3E14.6)", "XP2    : ", rio::arr(g.XP2.data(), 3));
  line(std::string(46, '-'));
  PagedWrite(kPrint, 1, "(A,1P,3E14.6)", "P1     : ", rio::arr(s.P1.data(), 3));
  PagedWrite(kPrint, 1, "(A,1P,3E14.6)", "P2     : ", rio::arr(s.P2.data(), 3));
  line(fullyExposed ? "NOTE : this member is fully exposed." : "NOTE : this member is only partially exposed.");
}

}  // namespace

namespace {

// Clears the rows after the first `keep` of those the last call filled
// (the rows that the new fill does not write); NLCP becomes 0.
void clear_rows(SegmentedGrowthTable& t, int keep = 0) {
  // The old NLCP bounds the work: with NLCP 12 and keep 8, rows 9 to 12 are cleared.
  const int n = std::clamp(t.NLCP, 0, kMaxLoadPoints);
  if (keep < n) {
    for (int c = 1; c <= 9; ++c) std::fill(t.T.col(c) + keep, t.T.col(c) + n, 0.0f);
    std::fill(t.marks.data() + keep, t.marks.data() + n, -1);
  }
  t.NLCP = 0;
}

// n ones from p on, four at a time.
void fill_ones(float* p, int n) {
  const __m128 one = _mm_set1_ps(1.0f);
  int i = 0;
  for (; i + 4 <= n; i += 4) _mm_storeu_ps(p + i, one);
  for (; i < n; ++i) p[i] = 1.0f;
}

}  // namespace

// Builds the load points of the exposed member part, two rows per segment: columns 1 to 3 hold the
// coordinates, 4 the place along the member as a fraction of its length, 5 to 8 the growth values
// and 9 EQ. Growth points are cut to the exposed part and then segmented; without them the part is
// divided evenly or at selected twentieths. Geometry, NSEG and IMEMBG must be set beforehand.
void MGSG84(int& IERR) {
  IERR = 0;
  CurrentMemberState& s = gCurrentMemberState;
  MemberGeometryBlock& g = gMemberGeometryBlock;
  SegmentedGrowthTable& out = gSegmentedGrowthTable;
  const int nseg = std::max(gMemberLoopControl.NSEG, 1);

  // The load case serves the debug print only, which needs MDBG rows.
  int lc = 0, ierr = 0;
  if (gMemberDebugTable.count > 0) LDCS84(lc, ierr);

  const MemberGrowthTables& mg = gMemberGrowthTables;
  const int m = gMemberNodeTables.IMEMBG;
  int np = 0;
  if (gMarineGrowthTable.count > 0 && m >= 1 && m <= mg.M) np = std::min(mg.MemberGrowthCounts[static_cast<size_t>(m - 1)], mg.E);
  out.MGPLEN = g.P1P2;
  // The comparison is exact, so even a rounding difference in the length makes the member partly
  // exposed.
  const bool fullyExposed = s.XLENG == g.P1P2;
  const bool print = print_requested(lc, np, fullyExposed);
  if (print) print_header(lc, fullyExposed);

  if (np > 0) {
    // R is the row count of the work columns, with room for points inserted at segment divisions:
    // 4 points and 5 segments give 4 + 2 * 20 + 2 = 46.
    const int R = np + 2 * std::max(nseg, 20) + 2;
    // The work tables keep their room from call to call.
    static std::vector<float> work;
    work.assign(static_cast<size_t>(R) * 9, 0.0f);
    auto w = [&](int p, int c) -> float& { return work[(p - 1) + static_cast<size_t>(c - 1) * R]; };
    // A copy is needed because the cut and the segmentation work in place, while the member's
    // stored points must remain whole.
    for (int p = 1; p <= np; ++p)
      for (int c = 1; c <= 9; ++c) w(p, c) = const_cast<MemberGrowthTables&>(mg).point(p, m, c);
    if (print) {
      table_heading("------------------------   MEMBER MGRW-DATA   ---------------------------");
      table_rows(work.data(), R, np, nullptr);
      line("Characteristic points");
      PagedWrite(kPrint, 1, "(10X,A14,A14)", "P1-Z", "P2-Z");
      PagedWrite(kPrint, 1, "(A,1P,E14.6,A,E14.6)", "MEMBER : ", s.P1(3), "   >", s.P2(3));
      PagedWrite(kPrint, 1, "(A,1P,E14.6,A,E14.6)", "EXPOSED: ", g.XP1(3), "   >", g.XP2(3));
    }
    if (!fullyExposed) {
      if (std::fabs(s.P2(3) - s.P1(3)) <= 0.01f * gEnvironmentConstants.lengthScale) {
        if (s.P1(3) == s.P2(3)) {
          // The axis with the larger extent is taken, which keeps span away from 0 for a level
          // member of non-zero length.
          const bool inX = std::fabs(s.P2(2) - s.P1(2)) <= std::fabs(s.P2(1) - s.P1(1));
          const int axis = inX ? 1 : 2;
          const float span = s.P2(axis) - s.P1(axis);
          for (int c = 1; c <= 3; ++c) {
            w(1, c) = g.XP1(c);
            w(2, c) = g.XP2(c);
          }
          // Column 4 becomes the place of the exposed ends along the member: with P1 at 0, P2 at
          // 10 and XP1 at 4 it is 0.4.
          w(1, 4) = (g.XP1(axis) - s.P1(axis)) / span;
          w(2, 4) = (g.XP2(axis) - s.P1(axis)) / span;
        }
      } else {
        cutGrowthTable(g.XP1(3), g.XP2(3), R, 9, 3, work.data(), np, IERR);
      }
    }
    if (print) {
      table_heading("------------------------   EXPOSED MGRW-DATA   --------------------------");
      table_rows(work.data(), R, np, nullptr);
    }
    int count = np;
    static std::vector<int> marks;
    marks.assign(static_cast<size_t>(R), -1);
    segmentGrowthTable(np, R, 9, work.data(), nseg, count, marks.data());
    // Tested before the copy, which must stay within kMaxLoadPoints rows. Two rows make a segment,
    // hence count / 2 in the message.
    if (count > kMaxLoadPoints) {
      IERR = -1;
      ListingWrite(2, "(A,I8,A,I8)", " *** MEMBER PART NEEDS", count / 2, " LOAD SEGMENTS, THE LIMIT IS ", kMaxLoadSegments);
      ml::error_return("MGSG84", IERR);
      return;
    }
    // Rows 1..count are written whole below.
    clear_rows(out, count);
    for (int p = 1; p <= count; ++p) {
      for (int c = 1; c <= 9; ++c) out.T(p, c) = w(p, c);
      out.marks(p) = marks[static_cast<size_t>(p - 1)];
    }
    // Set after clear_rows, which puts NLCP to 0; the next call uses it to know what to clear.
    out.NLCP = count;
    if (print) {
      PagedWrite(kPrint, 1, "(A,I6,A)", "Number of MGRW points exposed:", np, " (see data above)");
      PagedWrite(kPrint, 1, "(A,I6)", "Number of segments           :", nseg);
      PagedWrite(kPrint, 1, "(A,I6,A)", "Number of total LCPs         :", count, " (see data below)");
      line("Points inserted at segment divisions carry the mark >.");
      line("Without such marks the segment points are the marine-growth points.");
      table_heading("------------------------   SEGMENTED MGRW-DATA   ------------------------");
      table_rows(out.T.data(), kGrowthTableRows, count, out.marks.data());
    }
    return;
  }

  // No growth points: equal segments, or the selected twentieths.
  std::vector<int> selected;
  // ISELPT(k + 1) stands for the division at k / 20 of the part: ISELPT(6) is a quarter of the
  // way.
  if (LAUTSG == -1)
    for (int k = 1; k <= 19; ++k)
      if (ISELPT(k + 1) > 0) selected.push_back(k);
  // The selected points are used when they make the requested number of
  // segments; otherwise equal segments of that number.
  const bool bySelection = LAUTSG == -1 && static_cast<int>(selected.size()) == nseg - 1;
  if (!bySelection && 2 * nseg > kMaxLoadPoints) {
    clear_rows(out);
    IERR = -1;
    ListingWrite(2, "(A,I8,A,I8)", " *** MEMBER PART NEEDS", nseg, " LOAD SEGMENTS, THE LIMIT IS ", kMaxLoadSegments);
    ml::error_return("MGSG84", IERR);
    return;
  }
  // The rows of the last call are cleared as a whole; of those that the
  // new rows 1..2 nseg take, only the cells not written below: the growth
  // columns (5-8), EQ of row 1 and the marks.
  const int count = 2 * nseg;
  // kept must be taken before clear_rows sets NLCP to 0. With 12 old rows and 4 segments, count
  // and kept are 8, and clear_rows handles rows 9 to 12.
  const int kept = std::min(count, std::clamp(out.NLCP, 0, kMaxLoadPoints));
  clear_rows(out, count);
  for (int c = 5; c <= 8; ++c) std::fill(out.T.col(c), out.T.col(c) + kept, 0.0f);
  std::fill(out.marks.data(), out.marks.data() + kept, -1);
  if (kept >= 1) out.T(1, 9) = 0.0f;
  // Distance from end 1 of the member to the start of the exposed part; adding it turns lengths
  // within the part into lengths along the member.
  const float dist = ml::dist3(s.P1.data(), g.XP1.data());
  const float P1P2 = g.P1P2, xleng = s.XLENG;
  const float a[3] = {g.XP1(1), g.XP1(2), g.XP1(3)}, b[3] = {g.XP2(1), g.XP2(2), g.XP2(3)};
  float *tx = out.T.col(1), *ty = out.T.col(2), *tz = out.T.col(3), *trl = out.T.col(4);
  auto put = [&](int row, float f, float rl) {
    tx[row - 1] = a[0] + f * (b[0] - a[0]);
    ty[row - 1] = a[1] + f * (b[1] - a[1]);
    tz[row - 1] = a[2] + f * (b[2] - a[2]);
    trl[row - 1] = rl;
  };
  if (bySelection) {
    put(1, 0.0f, dist / P1P2);
    int row = 1;
    // A selected point ends one segment and starts the next: k = 5 and 10 fill rows 2 and 3 at
    // 0.25 and rows 4 and 5 at 0.5, between the end rows 1 and 6.
    for (const int k : selected) {
      const float f = static_cast<float>(k) / 20.0f;
      const float rl = (dist + k * xleng / 20.0f) / P1P2;
      put(++row, f, rl);
      put(++row, f, rl);
    }
    put(++row, 1.0f, (dist + s.XLENG) / P1P2);
  } else {
    // Division k is the end of segment k (row 2k) and the start of
    // segment k + 1 (row 2k + 1): one point, computed once. The two ends
    // are the part's ends.
    auto reference_length = [&](int k) { return (dist + k * xleng / nseg) / P1P2; };
    // Divisions 0 and nseg are left to the end rows below, so k covers 1 to nseg - 1.
    int k = 1;
    {  // the same arithmetic for four divisions at a time
      const __m128 n4 = _mm_set1_ps(static_cast<float>(nseg)), x4 = _mm_set1_ps(xleng), d4 = _mm_set1_ps(dist),
                   l4 = _mm_set1_ps(P1P2);
      const __m128 a4[3] = {_mm_set1_ps(a[0]), _mm_set1_ps(a[1]), _mm_set1_ps(a[2])};
      const __m128 ab4[3] = {_mm_set1_ps(b[0] - a[0]), _mm_set1_ps(b[1] - a[1]), _mm_set1_ps(b[2] - a[2])};
      float* cols[4] = {tx, ty, tz, trl};
      // Values v of divisions k .. k + 3 into rows 2k .. 2k + 7 (from 1).
      auto put_pairs = [&](float* col, __m128 v) {
        // unpacklo doubles the two lower values, unpackhi the two upper: for k = 1, divisions 1
        // and 2 go to rows 2 to 5, divisions 3 and 4 to rows 6 to 9.
        _mm_storeu_ps(col + 2 * k - 1, _mm_unpacklo_ps(v, v));
        _mm_storeu_ps(col + 2 * k + 3, _mm_unpackhi_ps(v, v));
      };
      auto four = [&]() {
        const __m128 k4 = _mm_cvtepi32_ps(_mm_setr_epi32(k, k + 1, k + 2, k + 3));
        const __m128 f = _mm_div_ps(k4, n4);
#pragma GCC unroll 3
        for (int c = 0; c < 3; ++c) put_pairs(cols[c], _mm_add_ps(a4[c], _mm_mul_ps(f, ab4[c])));
        // The operations follow the order of reference_length; another order could round
        // differently and make the result depend on which loop handled the division.
        put_pairs(cols[3], _mm_div_ps(_mm_add_ps(d4, _mm_div_ps(_mm_mul_ps(k4, x4), n4)), l4));
      };
      for (; k + 3 < nseg; k += 4) four();
      // The last divisions as the last four, again where they overlap
      // those done (the same values).
      if (k < nseg && nseg > 4) {
        // With nseg = 10 the loop above did divisions 1 to 8, so k steps back to 6 and 6 to 9 are
        // written. The test nseg > 4 keeps k at 1 or more, and k = nseg afterwards skips the
        // scalar loop.
        k = nseg - 4;
        four();
        k = nseg;
      }
    }
    // Has work for nseg 2 to 4, where a group of four would not fit.
    for (; k < nseg; ++k) {
      const float f = static_cast<float>(k) / nseg, rl = reference_length(k);
      const float x = a[0] + f * (b[0] - a[0]), y = a[1] + f * (b[1] - a[1]), z = a[2] + f * (b[2] - a[2]);
      const int r = 2 * k - 1;  // row 2k, from 0
      tx[r] = tx[r + 1] = x;
      ty[r] = ty[r + 1] = y;
      tz[r] = tz[r + 1] = z;
      trl[r] = trl[r + 1] = rl;
    }
    trl[0] = reference_length(0);
    trl[count - 1] = reference_length(nseg);
    // The end coordinates are copied, because a + (b - a) can round to something other than b.
    for (int c = 1; c <= 3; ++c) {
      out.T(1, c) = g.XP1(c);
      out.T(count, c) = g.XP2(c);
    }
  }
  // Starts at row 2, so that EQ of row 1 keeps its 0.
  fill_ones(out.T.col(9) + 1, count - 1);
  out.NLCP = 2 * nseg;
  if (print) {
    line("NOTE: There is no MGRW defined for this member");
    if (gMarineGrowthTable.count <= 0) line("NOTE: There is NO MGRW at all.");
    table_heading("------------------------   SEGMENTED    MGRW-DATA ------------------------");
    table_rows(out.T.data(), kGrowthTableRows, out.NLCP, nullptr);
  }
}
