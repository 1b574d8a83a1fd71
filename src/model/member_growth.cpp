// Marine growth per member: the member tables, the growth definition of a
// member, the cut of a profile, points along the member and repeat marks.
#include "model/member_growth.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "input/card_tables.h"
#include "input/named_sets.h"
#include "input/run_blocks.h"
#include "model/model_services.h"
#include "platform/numconv.h"

GrowthSegmentTables gGrowthSegmentTables;
MemberGrowthTables gMemberGrowthTables;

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
  t.MemberGrowthIntervals.assign(static_cast<size_t>(E) * M * 9, 0.0f);
  t.MemberGrowthCounts.assign(static_cast<size_t>(M), 0);
  t.MemberGrowthFlags.assign(static_cast<size_t>(M), 0);
}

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
      if (!((a <= z && z < b) || z == b)) continue;
      GrowthPoint v = at(lo(k), hi(k), z);
      if (z == b && k < K && lo(k + 1)[0] == z) {
        v = hi(k);
        if (lo(k + 1)[1] > hi(k)[1]) v = lo(k + 1);
      } else if (z == a && k > 1 && hi(k - 1)[0] == z) {
        v = lo(k);
        if (hi(k - 1)[1] > lo(k)[1]) v = hi(k - 1);
      }
      v[0] = z;
      cut = {v, v};
      ncut = 2;
      return;
    }
    ncut = -1;  // in a gap between two intervals
    return;
  }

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
  if (!covered) {
    cut.clear();
    ncut = -1;  // the whole range lies in one gap of the profile
    return;
  }
  ncut = static_cast<int>(cut.size());
}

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
