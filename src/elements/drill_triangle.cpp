// Triangle rules of the drilling membranes and the mass of a triangular
// membrane with drilling rotations.
#include <algorithm>

#include "elements/element_io.h"
#include "elements/elements.h"


// Integrates the mass of a three-node membrane from displacement shapes that include the corner
// rotations. DFTA35 reads rule and shape option from ICODE, gets points and weights from TRQU30,
// evaluates DRSH30 at each point and sums the products into a 9 by 9 matrix. The weights sum to 1,
// so the caller multiplies by the area or, as here, by the whole mass.
void TRQU30(float* L1, float* L2, float* W, int& NPTS, int& IORD) {
  // The clamped order is written back to the caller: 0 becomes 1 and 7 becomes 4. At most seven
  // points are returned, which the callers' arrays must hold.
  IORD = std::clamp(IORD, 1, 4);
  const float third = 0.33333334f;
  switch (IORD) {
    case 1:
      NPTS = 1;
      L1[0] = third, L2[0] = third, W[0] = 1.0f;
      break;
    case 2: {
      NPTS = 3;
      const float l1[3] = {0.5f, 0.0f, 0.5f}, l2[3] = {0.5f, 0.5f, 0.0f};
      for (int k = 0; k < 3; ++k) L1[k] = l1[k], L2[k] = l2[k], W[k] = third;
      break;
    }
    case 3: {
      NPTS = 4;
      const float l1[4] = {third, 0.6f, 0.2f, 0.2f}, l2[4] = {third, 0.2f, 0.6f, 0.2f};
      const float w[4] = {-0.5625f, 0.5208333f, 0.5208333f, 0.5208333f};
      for (int k = 0; k < 4; ++k) L1[k] = l1[k], L2[k] = l2[k], W[k] = w[k];
      break;
    }
    default: {
      NPTS = 7;
      const float a = 0.05971587f, b = 0.47014207f, c = 0.797427f, d = 0.10128651f;
      const float l1[7] = {third, a, b, b, c, d, d}, l2[7] = {third, b, a, b, d, c, d};
      const float w[7] = {0.225f,       0.13239415f, 0.13239415f, 0.13239415f,
                          0.12593918f, 0.12593918f, 0.12593918f};
      for (int k = 0; k < 7; ++k) L1[k] = l1[k], L2[k] = l2[k], W[k] = w[k];
      break;
    }
  }
}

// N is 2 by 9, one row per displacement direction. For IOPT above 2 only the linear shapes remain
// and the rotation columns are zero.
void DRSH30(float* N, const float* X, const float* Y, float L1, float L2, float L3, int IOPT) {
  const float b1 = Y[1] - Y[2], b2 = Y[2] - Y[0], b3 = Y[0] - Y[1];
  const float c1 = X[2] - X[1], c2 = X[0] - X[2], c3 = X[1] - X[0];
  const float twoA = X[0] * b1 + X[1] * b2 + X[2] * b3;
  for (int k = 0; k < 18; ++k) N[k] = 0.0f;
  auto n = [&](int r, int c) -> float& { return N[(r - 1) + 2 * (c - 1)]; };
  if (IOPT <= 2) {
    const float D12 = L1 * L2 / 2.0f, D13 = L1 * L3 / 2.0f, D23 = L2 * L3 / 2.0f;
    // The three rotation columns cancel in sum, so equal rotations at the corners add no
    // displacement from this part.
    n(1, 3) = b3 * D12 - b2 * D13, n(2, 3) = c3 * D12 - c2 * D13;
    n(1, 6) = b1 * D23 - b3 * D12, n(2, 6) = c1 * D23 - c3 * D12;
    n(1, 9) = b2 * D13 - b1 * D23, n(2, 9) = c2 * D13 - c1 * D23;
  }
  float o = 0.0f, t = 0.0f;
  if (IOPT <= 1) {
    const float G = L1 * L3 * (L1 - L3) / 2.0f;
    const float H = L1 * L2 * (L2 - L1) / 2.0f;
    const float K = L2 * L3 * (L3 - L2) / 2.0f;
    n(1, 3) -= b2 * G + b3 * H, n(2, 3) -= c2 * G + c3 * H;
    n(1, 6) -= b1 * K + b3 * H, n(2, 6) -= c1 * K + c3 * H;
    n(1, 9) -= b2 * G + b1 * K, n(2, 9) -= c2 * G + c1 * K;
    // The cubic parts do not cancel: for a unit rigid rotation they add up to -2 * (b2*G + b1*K +
    // b3*H) in the first direction. The terms in o on the translations give the same amount back,
    // and t does so in the second direction.
    if (IOPT <= 0) {
      o = (b2 * G + b1 * K + b3 * H) / twoA;
      t = (c2 * G + c1 * K + c3 * H) / twoA;
    }
  }
  const float L[3] = {L1, L2, L3}, b[3] = {b1, b2, b3}, c[3] = {c1, c2, c3};
  for (int i = 1; i <= 3; ++i) {
    n(1, 3 * i - 2) = L[i - 1] - c[i - 1] * o;
    n(2, 3 * i - 2) = -c[i - 1] * t;
    n(1, 3 * i - 1) = b[i - 1] * o;
    n(2, 3 * i - 1) = L[i - 1] + b[i - 1] * t;
  }
}

void DFTA35(float* EM, const float* X, const float* Y, float TH, float RHO, int LUMP, int ICODE,
            int IEL, int IW, int IPSW, int& IERR) {
  for (int k = 0; k < 81; ++k) EM[k] = 0.0f;
  if (IPSW >= 7) elio::underscoreTrace(IW, "ENTERING SUBROUTINE DFTA35");
  // Mass of the whole triangle, positive for counter-clockwise corners.
  const float m =
      0.5f * TH * RHO * ((Y[2] - Y[0]) * X[1] + (Y[0] - Y[1]) * X[2] + (Y[1] - Y[2]) * X[0]);
  // The last digit of ICODE, whereas the stiffness takes its IOPT from the hundreds digit.
  const int IOPT = ICODE % 10;
  int IORD = (ICODE % 10000) / 1000;
  float L1[7], L2[7], W[7];
  int npts = 0;
  TRQU30(L1, L2, W, npts, IORD);
  auto em = [&](int i, int j) -> float& { return EM[(i - 1) + 9 * (j - 1)]; };
  for (int p = 0; p < npts; ++p) {
    float N[18];
    DRSH30(N, X, Y, L1[p], L2[p], 1.0f - L1[p] - L2[p], IOPT);
    const float c = W[p] * m;
    for (int j = 1; j <= 9; ++j) {
      const float n1j = N[2 * (j - 1)], n2j = N[2 * (j - 1) + 1];
      // Only diagonal entries are summed when lumping; the others keep their initial zeros.
      if (LUMP >= 1) {
        em(j, j) += c * (n1j * n1j + n2j * n2j);
        continue;
      }
      for (int i = 1; i <= 9; ++i) em(i, j) += c * (N[2 * (i - 1)] * n1j + N[2 * (i - 1) + 1] * n2j);
    }
  }
  // Rescales each translation so that its three entries sum to m. With linear shapes and the
  // three-point rule each entry is m/6, the sum m/2, the factor 2, and each node ends with m/3.
  // Rotation entries 3, 6 and 9 are not scaled.
  if (LUMP >= 1) {
    const float su = m / (em(1, 1) + em(4, 4) + em(7, 7));
    const float sv = m / (em(2, 2) + em(5, 5) + em(8, 8));
    for (int k : {1, 4, 7}) em(k, k) *= su;
    for (int k : {2, 5, 8}) em(k, k) *= sv;
  }
  if (IPSW >= 7) elio::underscoreTrace(IW, "LEAVING SUBROUTINE DFTA35");
}
