// Current at a point from the current profiles of the input.
#include <algorithm>
#include <cmath>

#include "frame/page.h"

#include "input/load_tables.h"
#include "memberloads/memberloads_services.h"
#include "numerics/plane_angle.h"
#include "waves/wave_services.h"

// Interpolates the current velocity at point P from the profile of table ICUR into VC. The height
// is first mapped onto the table, then the two enclosing levels give one fraction shared by the
// velocity components, and a given tank changes the horizontal part through FLOW unless CUROPT is
// 2. VC is written once the checks have passed; IERR becomes -1 on failure but is not cleared on
// success, so the caller has to clear it.
void CVEL84(float ETA, const float* P, int ICUR, int ICSTR, float* VC, int& IERR) {
  const CurrentTables& c = gCurrentTables;
  const float d = DEPTH;
  const float e = 1.0e-5f * d;
  if (ICUR < 1 || ICUR > CurrentTables::kTables) {
    IERR = -1;
    return;
  }
  const int n = std::min(c.nLevels(ICUR), CurrentTables::kLevels);
  const float z = P[2];
  // Stretching takes the surface to d and keeps the bed at 0: with d 100 and ETA 10, z 110 reads
  // the table at 100 and z 55 at 50.
  const float zs = ICSTR != 0 ? z : d + (z - d - ETA) / (1.0f + ETA / d);
  if (n < 2) {
    IERR = -1;
    return;
  }
  int j = 0;
  for (int k = 1; k <= n - 1; ++k) {
    const float lo = k == 1 ? zs + e : zs;
    const float hi = k == n - 1 ? zs - e : zs;
    if (lo >= c.Z(k, ICUR) && c.Z(k + 1, ICUR) >= hi) {
      j = k;
      break;
    }
  }
  if (j == 0) {
    IERR = -1;
    return;
  }
  const float f = (zs - c.Z(j, ICUR)) / (c.Z(j + 1, ICUR) - c.Z(j, ICUR));
  auto at = [&](const Array2<float, CurrentTables::kLevels, CurrentTables::kTables>& v) {
    return v(j, ICUR) + f * (v(j + 1, ICUR) - v(j, ICUR));
  };
  const float curfac = gMemberLoadWorkBlock.CURFAC;
  float psi = 0.0f;
  if (c.flag(ICUR) > 0.0f) {
    const float s = at(c.VX) * curfac;
    VC[0] = s * gCurrentMemberState.CBETA;
    VC[1] = s * gCurrentMemberState.SBETA;
    VC[2] = 0.0f;
    psi = gMemberLoadWorkBlock.BETA;
  } else {
    VC[0] = at(c.VX) * curfac;
    VC[1] = at(c.VY) * curfac;
    VC[2] = at(c.VZ) * curfac;
    psi = ANGL84(VC[1], VC[0]);
  }

  const TankParameters& t = gTankParameters;
  if (t.tankGiven != 0 && t.CUROPT != 2) {
    float rvx = 0.0f, rvy = 0.0f;
    FLOW(P[0], P[1], t.centreX, t.centreY, 0.5f * t.DIAM, psi, rvx, rvy, gPrintControlBlock.printUnit, t.PRSW);
    const float U = std::sqrt(VC[0] * VC[0] + VC[1] * VC[1]);
    if (t.CUROPT == 0) {
      VC[0] = rvx * U;
      VC[1] = rvy * U;
    } else if (t.CUROPT == 1) {
      VC[0] = rvx * U - VC[0];
      VC[1] = rvy * U - VC[1];
    }
  }
}
