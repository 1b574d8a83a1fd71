// Default axes of a member from p1 to p2 for the member-load benchmarks:
// ez horizontal and normal to the member (x for a vertical one), ex along
// it, ey = ez x ex; sets ROTM, ROTINV, THETA, P1, P2 and P1P2.
#pragma once

#include <cmath>

#include "waves/member_state.h"

namespace benchaxes {

inline void default_member_axes(const float* p1, const float* p2) {
  CurrentMemberState& s = gCurrentMemberState;
  float ex[3], ez[3], ey[3];
  float L = 0.0f;
  for (int i = 0; i < 3; ++i) {
    ex[i] = p2[i] - p1[i];
    L += ex[i] * ex[i];
  }
  L = std::sqrt(L);
  for (float& e : ex) e /= L;
  if (1.0f - std::fabs(ex[2]) < 1e-4f) {
    ez[0] = 1, ez[1] = 0, ez[2] = 0;
  } else {
    const float n = std::hypot(ex[0], ex[1]);
    ez[0] = ex[1] / n, ez[1] = -ex[0] / n, ez[2] = 0;
  }
  ey[0] = ez[1] * ex[2] - ez[2] * ex[1];
  ey[1] = ez[2] * ex[0] - ez[0] * ex[2];
  ey[2] = ez[0] * ex[1] - ez[1] * ex[0];
  for (int j = 1; j <= 3; ++j) {
    s.ROTM(1, j) = ez[j - 1];
    s.ROTM(2, j) = ex[j - 1];
    s.ROTM(3, j) = ey[j - 1];
  }
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) s.ROTINV(i, j) = s.ROTM(j, i);
  s.THETA = std::asin(ex[2]);
  for (int i = 1; i <= 3; ++i) {
    s.P1(i) = p1[i - 1];
    s.P2(i) = p2[i - 1];
  }
  gMemberGeometryBlock.P1P2 = L;
}

}  // namespace benchaxes
