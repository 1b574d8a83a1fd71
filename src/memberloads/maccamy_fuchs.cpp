// MacCamy-Fuchs inertia coefficient of large, nearly vertical members in
// linear waves: CM = 4 / (pi x^2 sqrt(J1'(x)^2 + Y1'(x)^2)), x = k D / 2.
#include <cmath>

#include "input/hydro_tables.h"
#include "input/run_blocks.h"
#include "irregular_sea/linear_superposition.h"
#include "memberloads/load_pass_tables.h"
#include "memberloads/memberloads_services.h"
#include "numerics/bessel.h"

int MacCamyFuchsSwitch = 0;

namespace {

// J1'(x) is formed as J0 - J1 / x, and Y1'(x) likewise, so x must be positive. For small x the
// result tends to 2, the value of a slender cylinder.
float coefficient(float k, float D) {
  const float x = 0.5f * D * k;
  const float j0 = BESJN(0, x), j1 = BESJN(1, x), y0 = BESYN(0, x), y1 = BESYN(1, x);
  const float a = j0 - j1 / x, b = y0 - y1 / x;
  return 4.0f / (3.1415927f * x * x * std::sqrt(a * a + b * b));
}

}  // namespace

// LMF is -1 for yes and 0 for no. The limit is the cosine of 80 degrees, so THETA, in radians,
// must lie within 10 degrees of a right angle.
void MCFT84(int IOPT, float DIAM, float THETA, int& LMF) {
  LMF = IOPT >= 1 && DIAM >= gCoefficientTables.mfDiameterLimit && std::fabs(std::cos(THETA)) <= 0.17364822f ? -1 : 0;
}

// CMF is filled by columns, one per diameter, and needs room for NK * ND values.
void MCFF84(int NK, const float* K, int ND, const float* D, float* CMF, int ISQ, int& IERR) {
  IERR = 0;
  for (int i = 0; i < ND; ++i)
    for (int j = 0; j < NK; ++j) {
      const float c = coefficient(K[j], D[i]);
      CMF[j + static_cast<std::ptrdiff_t>(i) * NK] = ISQ == 1 ? c * c : c;
    }
}

void MCFM84(int IBELM, const float* Z, int NC, int& IERR) {
  IERR = 0;
  if (MacCamyFuchsSwitch == 0) return;
  // The component wave numbers and the factor table (NC rows, 3 columns) of
  // the linear superposition.
  LinearSuperpositionComponents& f = gLinearSuperpositionComponents;
  if (NC < 1 || static_cast<int>(f.COMPWK.size()) < NC || static_cast<int>(f.COMPX3.size()) < 3 * NC) return;
  float t[6];
  MGTH84(3, Z, t, IERR);
  const MemberNodeTables& m = gMemberNodeTables;
  const float ds = IBELM >= 1 && IBELM <= static_cast<int>(m.DIAM.size()) ? std::fabs(m.DIAM[static_cast<size_t>(IBELM - 1)]) : 0.0f;
  const bool square = gCardCountBlock.nSEAIN <= 0;
  for (int i = 0; i < 3; ++i) {
    // t[3 + i] is the thickness where the growth flag is positive, else 0. It counts on both
    // sides: 2.0 with 0.1 of growth gives 2.2.
    const float D = ds + 2.0f * t[3 + i];
    for (int j = 0; j < NC; ++j) {
      const float c = coefficient(f.COMPWK[static_cast<size_t>(j)], D);
      f.COMPX3[static_cast<size_t>(j) + static_cast<size_t>(i) * NC] = square ? c * c : c;
    }
  }
}
