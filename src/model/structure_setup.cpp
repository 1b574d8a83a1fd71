// Structure set-up tables and their queries.
#include "model/structure_setup.h"

#include <algorithm>
#include <cmath>

#include "model/model_services.h"

StructureSetupTable gStructureSetupTable;
StructureTotals gStructureTotals;
std::vector<unsigned char> ElementMemberFlags;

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
    for (long long k = elementBase + 1; k <= running; ++k)
      if (member(k)) ++members;
  }
  runningElement = static_cast<int>(std::clamp<long long>(running, INT32_MIN, INT32_MAX));
  runningMember = static_cast<int>(std::clamp<long long>(members, INT32_MIN, INT32_MAX));
}

void freeStructData() {
  gMemberGrowthTables = MemberGrowthTables{};
  gGrowthSegmentTables = GrowthSegmentTables{};
  ElementMemberFlags.clear();
  ElementMemberFlags.shrink_to_fit();
}
