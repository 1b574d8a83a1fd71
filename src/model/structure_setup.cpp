// Structure set-up tables and their queries.
#include "model/structure_setup.h"

#include <algorithm>
#include <cmath>

#include "frame/page.h"
#include "input/geometry_tables.h"
#include "input/run_blocks.h"
#include "model/geo_access.h"
#include "model/model_services.h"
#include "platform/record_io.h"
#include "storage/storage_services.h"

// Builds the tables that describe the structure and answers queries on them. getStructData resets
// everything, then fills the tables either from the input cards or by two walks over the model:
// the first counts, the second widens the box and sets the member flags. getMemberIndex combines
// the counts with the flags, so it needs getStructData first and is of no use for members after
// freeStructData. Its numbering holds only while both use the same order: superelement,
// occurrence, element.
constinit StructureSetupTable gStructureSetupTable;
constinit StructureTotals gStructureTotals;
std::vector<unsigned char> ElementMemberFlags;

// A projection is linear, so its extremes over a rectangle lie at corners and four points suffice.
// With x from 0 to 2 and y from 0 to 1, angle 0 gives 0 and 2.
void getRotatedExtent(const float box[6], float angle, float extent[2], int& status) {
  const float c = std::cos(angle), s = std::sin(angle);
  const float corners[4][2] = {{box[0], box[1]}, {box[0], box[4]}, {box[3], box[4]}, {box[3], box[1]}};
  extent[0] = 1.0e9f;
  extent[1] = -1.0e9f;
  for (const auto& p : corners) {
    const float projection = p[0] * c + p[1] * s;
    extent[0] = std::min(extent[0], projection);
    extent[1] = std::max(extent[1], projection);
  }
  status = 0;
}

void getMemberIndex(int i, int o, int e, int& runningElement, int& runningMember) {
  runningElement = 0;
  runningMember = 0;
  if (i < 1) return;
  const StructureSetupTable& t = gStructureSetupTable;
  long long elementBase = 0, memberBase = 0;
  // Skips all occurrences of the earlier superelements, then the earlier occurrences of this one.
  // With 2 occurrences of 10 elements before it and 4 elements per occurrence, i = 2, o = 3, e = 1
  // gives 20 + 8 + 1 = 29.
  for (int k = 1; k < i && k <= kMaxSuperelements; ++k) {
    elementBase += static_cast<long long>(t.NSEL(k)) * t.NBELM(k);
    memberBase += static_cast<long long>(t.NSEL(k)) * t.NMEMB(k);
  }
  if (i <= kMaxSuperelements) {
    elementBase += static_cast<long long>(o - 1) * t.NBELM(i);
    memberBase += static_cast<long long>(o - 1) * t.NMEMB(i);
  }
  // A running element outside the flag table is no member.
  auto member = [&](long long running) {
    return running >= 1 && running <= static_cast<long long>(ElementMemberFlags.size()) &&
           ElementMemberFlags[static_cast<size_t>(running - 1)] != 0;
  };
  const long long running = elementBase + e;
  long long members = memberBase;
  if (member(running)) {
    // Counts the flags from the start of this occurrence up to and including the element. Flags 1,
    // 0, 1 give the third element memberBase + 2.
    for (long long k = elementBase + 1; k <= running; ++k)
      if (member(k)) ++members;
  }
  runningElement = static_cast<int>(std::clamp<long long>(running, INT32_MIN, INT32_MAX));
  runningMember = static_cast<int>(std::clamp<long long>(members, INT32_MIN, INT32_MAX));
}

namespace {

constexpr int kNodeRoom = 27;  // the most nodes of any element type

// The box starts inverted, with minima at 1.0e9 and maxima at -1.0e9, so the first point sets both
// sides.
void widenBox(float box[6], const float xyz[3]) {
  for (int k = 0; k < 3; ++k) {
    box[k] = std::min(box[k], xyz[k]);
    box[k + 3] = std::max(box[k + 3], xyz[k]);
  }
}

// A structure given on cards: one superelement of one occurrence whose
// elements are the MEMB members, all of them members; its nodes the NODE
// cards.
void cardStructure() {
  StructureSetupTable& t = gStructureSetupTable;
  const GeometryTables& g = gGeometryTables;
  // The counts are limited to the table sizes because they bound the loops over MEMB and NODE
  // below.
  const int members = std::clamp(gCardCountBlock.nMEMB, 0, GeometryTables::kMembers);
  const int nodes = std::clamp(gCardCountBlock.nNODE, 0, GeometryTables::kNodes);
  t.SETYP(1) = 1;
  t.NSEL(1) = 1;
  t.NBELM(1) = members;
  t.NNODE(1) = nodes;
  t.HLC(1) = 0;
  t.NMEMB(1) = members;
  t.MNUMMAX(1) = 0;
  for (int m = 1; m <= members; ++m) t.MNUMMAX(1) = std::max(t.MNUMMAX(1), g.MEMB(m, 1));
  for (int n = 1; n <= nodes; ++n) {
    const float xyz[3] = {g.NODE(n, 2), g.NODE(n, 3), g.NODE(n, 4)};
    widenBox(t.box, xyz);
  }
  gStructureTotals = {nodes, members, members};
  ElementMemberFlags.assign(static_cast<size_t>(members), 1);
}

void noMembers() {
  const int unit = gPrintControlBlock.listingUnit;
  const std::string rule(56, '=');
  rio::writef(unit, "(A)", " *** ERROR RETURN FROM getStructData()");
  rio::writef(unit, "(5X,A)", rule);
  rio::writef(unit, "(5X,A)", "  No valid 1st order elements are present in  the model.");
  rio::writef(unit, "(5X,A)", "  Please check the input file.");
  rio::writef(unit, "(5X,A)", rule);
}

}  // namespace

void getStructData(int& status) {
  StructureSetupTable& t = gStructureSetupTable;
  // status is written only on failure, so the caller must set it beforehand to recognise success.
  t = StructureSetupTable{};
  gStructureTotals = StructureTotals{};
  ElementMemberFlags.clear();
  if (gRunControlBlock.IMODE < 1) {
    cardStructure();
    if (gStructureTotals.NUM_MEMBERS_TOTAL < 1) {
      noMembers();
      status = -2;
    }
    return;
  }
  int N = 0;
  GEONSE(N);
  N = std::clamp(N, 0, kMaxSuperelements);
  long long nodesTotal = 0, elementsTotal = 0, membersTotal = 0;
  int list[kNodeRoom];
  for (int i = 1; i <= N; ++i) {
    GEOSEL(i, t.SETYP(i), t.NSEL(i), t.NBELM(i), t.NNODE(i), t.HLC(i));
    // The walk goes on after a failed read; the -2 for a model without members would replace this
    // -1.
    if (gSAFE.IERR < 0) status = -1;
    nodesTotal += static_cast<long long>(t.NNODE(i)) * t.NSEL(i);
    elementsTotal += static_cast<long long>(t.NBELM(i)) * t.NSEL(i);
    t.NMEMB(i) = 0;
    t.MNUMMAX(i) = 0;
    for (int e = 1; e <= t.NBELM(i); ++e) {
      int external = 0, type = 0, count = 0;
      GEOELE(e, external, type, count, list, kNodeRoom);
      t.MNUMMAX(i) = std::max(t.MNUMMAX(i), external);
      if (type == kBeamType) ++t.NMEMB(i);
    }
    membersTotal += static_cast<long long>(t.NMEMB(i)) * t.NSEL(i);
  }
  // Totals are summed in 64 bits and capped at INT32_MAX instead of wrapping.
  auto fit = [](long long v) { return static_cast<int>(std::min<long long>(v, INT32_MAX)); };
  // The order follows StructureTotals: nodes, members, then elements.
  gStructureTotals = {fit(nodesTotal), fit(membersTotal), fit(elementsTotal)};
  // There is no return here, so the box and the flags are still filled for a model without
  // members.
  if (gStructureTotals.NUM_MEMBERS_TOTAL < 1) {
    noMembers();
    status = -2;
  }
  ElementMemberFlags.assign(static_cast<size_t>(std::max(gStructureTotals.BASIC_ELEMENTS_TOTAL, 0)), 0);
  long long running = 0;
  for (int i = 1; i <= N; ++i) {
    for (int o = 1; o <= t.NSEL(i); ++o) {
      // GEONOD and GEOELE take no superelement or occurrence, so the current one must be set
      // before they are called.
      GEOCUR(i, o);
      for (int n = 1; n <= t.NNODE(i); ++n) {
        int external = 0;
        float xyz[3] = {};
        GEONOD(n, external, xyz);
        widenBox(t.box, xyz);
      }
      for (int e = 1; e <= t.NBELM(i); ++e) {
        // Counts every element, beam or not, to stay in step with getMemberIndex.
        ++running;
        int external = 0, type = 0, count = 0;
        GEOELE(e, external, type, count, list, kNodeRoom);
        if (type == kBeamType && running <= static_cast<long long>(ElementMemberFlags.size()))
          ElementMemberFlags[static_cast<size_t>(running - 1)] = 1;
      }
    }
  }
}

// Also empties the two growth tables. The set-up table and totals keep their values until the next
// getStructData.
void freeStructData() {
  gMemberGrowthTables = MemberGrowthTables{};
  gGrowthSegmentTables = GrowthSegmentTables{};
  ElementMemberFlags.clear();
  ElementMemberFlags.shrink_to_fit();
}
