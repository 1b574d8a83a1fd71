// Marine growth per member: the member tables, the growth definition of a
// member, the cut of a profile, points along the member and repeat marks.
#include "model/member_growth.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/page.h"
#include "input/card_tables.h"
#include "input/control_tables.h"
#include "input/named_sets.h"
#include "input/run_blocks.h"
#include "waves/member_state.h"
#include "model/model_services.h"
#include "model/structure_setup.h"
#include "platform/numconv.h"
#include "platform/record_io.h"

// Fills the growth table of a member: the definition that applies is looked up on the cards, its
// profile is cut to the member's elevation range, and the cut points are placed along the member
// and stored with their growth values. growMember runs that sequence for one member, addressed by
// its running number. The results sit in shared tables that createMemberGrowthTables must size
// first, and the profiles must already be in the store. markRepeatedGrowth works on the filled
// tables. Points come in pairs, the two ends of an interval, and a count below 1 means no growth
// points.
constinit GrowthSegmentTables gGrowthSegmentTables;
constinit MemberGrowthTables gMemberGrowthTables;

void createGrowthSegmentTables(int rows, int cols) {
  GrowthSegmentTables& t = gGrowthSegmentTables;
  t.rows = rows;
  t.cols = cols;
  t.first.assign(static_cast<size_t>(rows) * cols, 0.0f);
  t.second.assign(static_cast<size_t>(rows) * cols, 0.0f);
}

void createMemberGrowthTables(int E, int M) {
  MemberGrowthTables& t = gMemberGrowthTables;
  t.E = E;
  t.M = M;
  // The first factor is widened so that the product of points, members and the 9 values per point
  // is formed in size_t and does not overflow int.
  t.MemberGrowthIntervals.assign(static_cast<size_t>(E) * M * 9, 0.0f);
  t.MemberGrowthCounts.assign(static_cast<size_t>(M), 0);
  t.MemberGrowthFlags.assign(static_cast<size_t>(M), 0);
}

// Cards are tried in order. A matching named set ends the search, while a matching number range is
// only remembered, so a later matching card replaces it. A negative status set by one card stays
// negative even if another card matches.
void growthDefinitionOfMember(int SETYP, int occurrence, int internalElement, int externalElement, int MNUMMAX,
                              int& definition, int& status) {
  definition = -1;
  status = 0;
  const MemberRangeTables& t = gMemberRangeTables;
  const int cards = std::min(gCardCountBlock.nMEMG, kMemberRangeRows);
  for (int c = 1; c <= cards; ++c) {
    if (nint_sat(t.XMEMG(c, 4)) != SETYP || nint_sat(t.XMEMG(c, 5)) != occurrence) continue;
    const int imem = nint_sat(t.XMEMG(c, 6));
    if (int_sat(t.XMEMG(c, 1) + 0.1f) < 1) {
      int answer = 0;
      INSETM(std::string(t.memgSets(c).view()), internalElement, 2, answer);
      if (answer == 1) {
        definition = imem;
        return;
      }
      if (answer == 2) status = -4;
      if (answer == -1) status = -5;
      continue;
    }
    const long long from = int_sat(t.XMEMG(c, 1) + 0.1f);
    long long through = int_sat(t.XMEMG(c, 2) + 0.1f);
    long long step = int_sat(t.XMEMG(c, 3) + 0.1f);
    if (through == 0) through = from;
    if (step == 0) step = 1;
    if (through < from) status = -1;
    if (through > MNUMMAX) status = -2;
    // From 10 through 20 in steps of 5 gives 3 members: 10, 15 and 20. Element 15 has offset 5, a
    // multiple of the step and position 1 of 0 to 2, so it matches; 12 fails on the remainder and
    // 25 on the position.
    const long long members = (through - from + step) / step;  // k = 0 .. members - 1
    const long long offset = externalElement - from;
    if (members >= 1 && offset % step == 0 && offset / step >= 0 && offset / step <= members - 1) definition = imem;
  }
}

namespace {

GrowthPoint pointOf(const GrowthProfile& p, int k) { return {p(k, 1), p(k, 2), p(k, 3), p(k, 4), p(k, 5)}; }

// The values at z within the interval lo-hi, all four interpolated in elevation.
GrowthPoint at(const GrowthPoint& lo, const GrowthPoint& hi, float z) {
  const double span = static_cast<double>(hi[0]) - lo[0];
  const double f = span != 0.0 ? (z - static_cast<double>(lo[0])) / span : 0.0;
  GrowthPoint r = lo;
  r[0] = z;
  for (int k = 1; k < kProfileValues; ++k) r[k] = static_cast<float>(lo[k] + f * (hi[k] - lo[k]));
  return r;
}

GrowthPoint zero(float z) { return {z, 0.0f, 0.0f, 0.0f, 0.0f}; }

}  // namespace

// Returns pairs of points in ascending elevation. ncut is 0 when the range misses the profile and
// -1 when it falls wholly in a gap between intervals. A range that partly leaves the profile is
// padded with zero growth: profile 0-10 cut to -5..4 gives -5 and 0 with zeros, then 0 and 4 from
// the profile, so ncut is 4.
void cutGrowthProfile(const GrowthProfile& profile, int count, float zlo, float zhi, std::vector<GrowthPoint>& cut,
                      int& ncut, int& status) {
  cut.clear();
  ncut = 0;
  status = 0;
  if (zhi < zlo) {
    status = -1;
    return;
  }
  const int K = std::min(count, kProfilePoints) / 2;  // intervals
  if (K < 1) {
    status = -2;
    return;
  }
  auto lo = [&](int k) { return pointOf(profile, 2 * k - 1); };
  auto hi = [&](int k) { return pointOf(profile, 2 * k); };
  const float B = lo(1)[0], T = hi(K)[0];

  if (zlo == zhi) {
    const float z = zlo;
    if (z < B || z > T) return;
    for (int k = 1; k <= K; ++k) {
      const float a = lo(k)[0], b = hi(k)[0];
      // The half-open test with z == b added makes a shared boundary match the lower interval
      // first and still lets the top of the profile match.
      if (!((a <= z && z < b) || z == b)) continue;
      GrowthPoint v = at(lo(k), hi(k), z);
      // Where two intervals meet at z the thicker point is used: ends of 0.05 below and 0.08 above
      // give the upper point, equal ones the lower.
      if (z == b && k < K && lo(k + 1)[0] == z) {
        v = hi(k);
        if (lo(k + 1)[1] > hi(k)[1]) v = lo(k + 1);
      } else if (z == a && k > 1 && hi(k - 1)[0] == z) {
        v = lo(k);
        if (hi(k - 1)[1] > lo(k)[1]) v = hi(k - 1);
      }
      v[0] = z;
      // The same point twice makes one complete interval for the two ends of a horizontal member.
      cut = {v, v};
      ncut = 2;
      return;
    }
    ncut = -1;  // in a gap between two intervals
    return;
  }

  // Touching the profile at a single elevation counts as a miss, unlike in the horizontal case.
  if (zhi <= B || zlo >= T) return;
  bool covered = false;
  auto add = [&](const GrowthPoint& a, const GrowthPoint& b) {
    cut.push_back(a);
    cut.push_back(b);
  };
  if (zlo < B) add(zero(zlo), zero(B));
  for (int k = 1; k <= K; ++k) {
    const float a = lo(k)[0], b = hi(k)[0];
    const float from = std::max(a, zlo), to = std::min(b, zhi);
    if (from < to) {
      add(at(lo(k), hi(k), from), at(lo(k), hi(k), to));
      covered = true;
    }
    if (k < K) {
      const float gapFrom = std::max(b, zlo), gapTo = std::min(lo(k + 1)[0], zhi);
      if (gapFrom < gapTo) add(zero(gapFrom), zero(gapTo));
    }
  }
  if (zhi > T) add(zero(T), zero(zhi));
  // Only zero pieces were collected, so they are discarded and the case is told apart by -1.
  if (!covered) {
    cut.clear();
    ncut = -1;  // the whole range lies in one gap of the profile
    return;
  }
  ncut = static_cast<int>(cut.size());
}

// Finds the point by elevation alone, which fixes it only on a sloping or vertical member; a level
// one gets its first end. Between ends at z 0 and 20, z = 5 gives f = 0.25 and RL = 0.25.
void pointOnMember(const float end1[3], const float end2[3], float z, float point[3], float& RL, int& status) {
  status = 0;
  RL = 0.0f;
  const double dx = static_cast<double>(end2[0]) - end1[0], dy = static_cast<double>(end2[1]) - end1[1],
               dz = static_cast<double>(end2[2]) - end1[2];
  const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (length == 0.0) {
    status = -1;
    return;
  }
  if (z < std::min(end1[2], end2[2]) || z > std::max(end1[2], end2[2])) {
    status = -2;
    return;
  }
  const double f = dz != 0.0 ? (z - static_cast<double>(end1[2])) / dz : 0.0;
  point[0] = static_cast<float>(end1[0] + f * dx);
  point[1] = static_cast<float>(end1[1] + f * dy);
  point[2] = z;
  const double ex = point[0] - static_cast<double>(end1[0]), ey = point[1] - static_cast<double>(end1[1]),
               ez = point[2] - static_cast<double>(end1[2]);
  RL = static_cast<float>(std::sqrt(ex * ex + ey * ey + ez * ez) / length);
}

// Marks a point whose four growth values equal those of the point before it. Marks are set here
// but not cleared, so this relies on the tables having been zeroed at creation.
void markRepeatedGrowth(int& status) {
  status = 0;
  MemberGrowthTables& t = gMemberGrowthTables;
  for (int m = 1; m <= t.M; ++m) {
    const int points = std::min(t.MemberGrowthCounts[static_cast<size_t>(m - 1)], t.E);
    for (int i = 2; i <= points; ++i) {
      bool same = true;
      for (int v = 5; v <= 8; ++v) same = same && t.point(i, m, v) == t.point(i - 1, m, v);
      if (same) t.point(i, m, 9) = 1.0f;
    }
  }
}

namespace {

int printUnit() { return gPrintControlBlock.listingUnit; }

std::string repeated(std::string_view piece, int n) {
  std::string r;
  for (int k = 0; k < n; ++k) r += piece;
  return r;
}

void rule(char c, int n) { rio::writef(printUnit(), "(4X,A)", std::string(static_cast<size_t>(n), c)); }

void debugHeader(const GrowthMember& m) {
  const int unit = printUnit();
  rio::writef(unit, "(/)");
  rio::writef(unit, "(4X,A)", repeated("#####", 21));
  rio::writef(unit, "()");
  rio::writef(unit, "(20X,A,A)", "MGRW INFORMATION FOR MEMBER :", std::to_string(m.external));
  rio::writef(unit, "(/)");
  rio::writef(unit, "(4X,A)", repeated("#-..-", 21));
  rio::writef(unit, "()");
  rio::writef(unit, "(A)", "      ITYPE       ISEL      IBELM     MEMBEX");
  rio::writef(unit, "(5I11)", m.index, m.occurrence, m.internal, m.external, m.running);
}

void debugDefinition(int definition, bool hasDefault, bool horizontal, bool vertical) {
  const int unit = printUnit();
  rio::writef(unit, "(/4X,A,I5)", "IMEMGR   = ", definition);
  if (definition == 0) {
    rio::writef(unit, "(4X,A,A/)", "DEAFULT? :   YES", " (only DEFAULT used)");
  } else if (hasDefault) {
    // Printed for a positive definition too, because its profile already has the default laid into
    // its open elevations.
    rio::writef(unit, "(4X,A/)", "DEAFULT? :   YES ");
  } else if (definition < 0) {
    rio::writef(unit, "(4X,A/)", "NO MARINE GROWTH FOR THIS MEMBER");
  }
  if (horizontal) rio::writef(unit, "(/4X,A/)", "NOTE: This member is HORIZONTAL");
  if (vertical) rio::writef(unit, "(/4X,A/)", "NOTE: This member is VERTICAL");
}

void debugTable(const GrowthMember& m, int definition, int count) {
  const int unit = printUnit();
  rio::writef(unit, "(4X,A,3E14.6)", "MEMB-P1: ", m.end1[0], m.end1[1], m.end1[2]);
  rule('-', 125);
  rio::writef(unit, "(4X,A9,8A14)", "INTERVAL", "X", "Y", "Z", "RL", "THICK", "ROUGH", "DENSF", "INERT");
  rule('_', 125);
  rio::writef(unit, "()");
  if (definition < 0) {
    rio::writef(unit, "(/14X,A/)", "NO MARINE GROWTH DEFINITION");
  } else if (count < 1) {
    rio::writef(unit, "(/14X,A/)", "MEMBER OUTSIDE MGRW RANGE");
  } else {
    MemberGrowthTables& t = gMemberGrowthTables;
    for (int p = 1; p <= count; ++p) {
      float v[7];
      for (int k = 1; k <= 7; ++k) v[k - 1] = t.point(p, m.running, k);
      const int inert = int_sat(t.point(p, m.running, 8));
      rio::writef(unit, "(4X,I9,7E14.6,I14)", (p + 1) / 2, rio::arr(v, 7), inert);
      if (p % 2 == 0) rio::writef(unit, "()");
    }
  }
  rule('-', 125);
  rio::writef(unit, "(4X,A,3E14.6/)", "MEMB-P2: ", m.end2[0], m.end2[1], m.end2[2]);
  rio::writef(unit, "()");
}

}  // namespace

// A row selects only with 333 in its eighth value. Zero in the first two values fits any index or
// occurrence, and a negative seventh value makes the inclusive range v[4] to v[5] apply to the
// external number instead of the internal one.
bool growthDebugSelected(int index, int occurrence, int internal, int external) {
  const MemberDebugTable& t = gMemberDebugTable;
  for (int r = 0; r < std::min(t.count, 10); ++r) {
    const int* v = t.rows[r];
    if (v[7] != 333) continue;
    if (v[0] != 0 && v[0] != index) continue;
    if (v[1] != 0 && v[1] != occurrence) continue;
    const int element = v[6] < 0 ? external : internal;
    if (element >= v[4] && element <= v[5]) return true;
  }
  return false;
}

void listStructureData() {
  const int unit = printUnit();
  const StructureSetupTable& t = gStructureSetupTable;
  const StructureTotals& s = gStructureTotals;
  int n = 0;
  GEONSE(n);
  rio::writef(unit, "(/)");
  rule('-', 95);
  rio::writef(unit, "(4X,A)", "STRUCTURE DATA");
  rio::writef(unit, "(/4X,8A11)", "SEIND", "SETYP", "NSEL", "NBELM", "NNODE", "HLC", "NMEMB", "MNUMMAX");
  for (int i = 1; i <= std::min(n, kMaxSuperelements); ++i) {
    rio::writef(unit, "(4X,8I11)", i, t.SETYP(i), t.NSEL(i), t.NBELM(i), t.NNODE(i), t.HLC(i), t.NMEMB(i),
                t.MNUMMAX(i));
  }
  rio::writef(unit, "(/)");
  rule('-', 95);
  rio::writef(unit, "(4X,A)", "TOTAL NUMBER OF RELEVANT OBJECTS");
  rio::writef(unit, "(/4X,A,I11)", "NUM_MEMBERS_TOTAL    = ", s.NUM_MEMBERS_TOTAL);
  rio::writef(unit, "(4X,A,I11)", "BASIC_ELEMENTS_TOTAL = ", s.BASIC_ELEMENTS_TOTAL);
  rio::writef(unit, "(4X,A,I11/)", "NODES_TOTAL          = ", s.NODES_TOTAL);
}

void reportGrowthError(int errorId) {
  rio::writef(printUnit(), "(4X,A,I10)",
              "*** ERROR : Something went wrong during Marine-growth data extraction. Please check the "
              "correctness of data. Error ID:",
              errorId);
}

// The hundreds of errorId tell the step that failed: 200 for the cards, 300 for the cut, 400 for
// placing a point. A card status of -4 becomes -204, and -302 also covers a definition missing
// from the store.
void growMember(const GrowthProfileStore& store, const GrowthMember& m, bool debug, int& errorId) {
  errorId = 0;
  MemberGrowthTables& t = gMemberGrowthTables;
  const size_t row = static_cast<size_t>(m.running - 1);
  if (m.running < 1 || m.running > t.M) return;  // no row for it (never from the walk)
  const float z1 = m.end1[2], z2 = m.end2[2];
  const float zlo = std::min(z1, z2), zhi = std::max(z1, z2);
  const bool horizontal = zlo == zhi;
  const bool vertical = m.end1[0] == m.end2[0] && m.end1[1] == m.end2[1];
  if (debug) debugHeader(m);

  // Growth definition: the default, unless a MEMG card gives a positive one.
  const bool hasDefault = !store.definitions.empty() && store.definitions.front().IMEM == 0;
  int definition = hasDefault ? 0 : -1;
  if (gCardCountBlock.nMEMG > 0) {
    int fromCards = -1, status = 0;
    growthDefinitionOfMember(m.SETYP, m.occurrence, m.internal, m.external, m.MNUMMAX, fromCards, status);
    if (status < 0) {
      errorId = status - 200;
      return;
    }
    // A card giving 0, or no matching card, leaves the default in force; with no default either,
    // the definition stays -1.
    if (fromCards > 0) definition = fromCards;
  }
  gMemberLoopControl.IMEMGR = definition;
  // Cleared before the returns below, so a member that ends early shows no growth.
  t.MemberGrowthCounts[row] = 0;
  t.MemberGrowthFlags[row] = 0;
  if (debug) debugDefinition(definition, hasDefault, horizontal, vertical);
  if (definition < 0) {
    if (debug) debugTable(m, definition, 0);
    return;
  }

  // Cut of the definition's profile at the member's elevation range.
  size_t d = 0;
  while (d < store.definitions.size() && store.definitions[d].IMEM != definition) ++d;
  const int points = d < store.definitions.size() ? 2 * store.intervals[d] : 0;
  std::vector<GrowthPoint> cut;
  int ncut = 0, status = 0;
  if (points < 2) {
    errorId = -302;
    return;
  }
  cutGrowthProfile(store.profiles[d], points, zlo, zhi, cut, ncut, status);
  if (status < 0) {
    errorId = status - 300;
    return;
  }
  if (ncut > t.E) {
    errorId = -302;  // never: the tables are sized for the longest cut
    return;
  }

  // Points along the member from its first end.
  if (z2 < z1) std::reverse(cut.begin(), cut.end());
  float thickness = 0.0f;
  for (int p = 1; p <= ncut; ++p) {
    const GrowthPoint& c = cut[static_cast<size_t>(p - 1)];
    float xyz[3];
    float rl = 0.0f;
    // The ends are copied rather than computed, so they match the member exactly. A horizontal cut
    // has two points of equal elevation, from which the ends could not be told apart.
    if (p == 1 || horizontal) {
      const float* end = p == 1 ? m.end1 : m.end2;
      std::copy(end, end + 3, xyz);
      rl = p == 1 ? 0.0f : 1.0f;
    } else if (p == ncut) {
      std::copy(m.end2, m.end2 + 3, xyz);
      rl = 1.0f;
    } else {
      pointOnMember(m.end1, m.end2, c[0], xyz, rl, status);
      if (status < 0) {
        errorId = status - 400;
        return;
      }
    }
    const float values[8] = {xyz[0], xyz[1], xyz[2], rl, c[1], c[2], c[3], c[4]};
    for (int v = 1; v <= 8; ++v) t.point(p, m.running, v) = values[v - 1];
    thickness += c[1];
    // The running sum sets the flag as soon as one point has thickness, and later points without
    // any do not clear it.
    if (thickness > 0.0f) t.MemberGrowthFlags[row] = 1;
  }
  // Can be 0 or -1 here, both with no points written, so readers must test for at least 1.
  t.MemberGrowthCounts[row] = ncut;
  if (debug) debugTable(m, definition, ncut);
}
