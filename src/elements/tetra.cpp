// Tetrahedron masses: the four-node element in closed form and the ten-node
// element by numerical integration in packed node-block form.
#include <cmath>
#include <string>

#include "elements/element_io.h"
#include "elements/elements.h"
#include "elements/jacobian_check.h"
#include "elements/solid_mass.h"

namespace {

// Computes tetrahedron mass matrices from node coordinates and density. TETR35 fills a full 12 by
// 12 matrix directly from the volume. ITET35 sums over integration points, taking shape functions
// from ITSH30, their derivatives from ITDR30 and the Jacobian determinant from JACI31, and hands
// each point to a solid::Accumulator. Both report failure through a negative IERR, and IPSW
// decides how much trace is written.
void tetr35Input(int IWR, const float* X, const float* Y, const float* Z, float RHO, int IOLUMP,
                 int ID, int IPSW) {
  elio::text(IWR, "     WITH INPUT PARAMETERS:");
  rio::writef(IWR, "('     X-COORD  : ',4E12.4)", rio::arr(X, 4));
  rio::writef(IWR, "('     Y-COORD  : ',4E12.4)", rio::arr(Y, 4));
  rio::writef(IWR, "('     Z-COORD  : ',4E12.4)", rio::arr(Z, 4));
  rio::writef(IWR, "('     RHO      : ',E12.4)", RHO);
  rio::writef(IWR, "('     IOLUMP   : ',I6)", IOLUMP);
  rio::writef(IWR, "('     ID       : ',I6)", ID);
  rio::writef(IWR, "('     IWR      : ',I6)", IWR);
  rio::writef(IWR, "('     IPSW     : ',I6)", IPSW);
}

}  // namespace

void TETR35(float* EM, const float* X, const float* Y, const float* Z, float RHO, int IOLUMP,
            int ID, int IWR, int IPSW, int& IERR) {
  if (IPSW >= 2) {
    elio::dashEntry(IWR, "TETR35");
    tetr35Input(IWR, X, Y, Z, RHO, IOLUMP, ID, IPSW);
  }
  const float a[3] = {X[1] - X[0], Y[1] - Y[0], Z[1] - Z[0]};
  const float b[3] = {X[2] - X[0], Y[2] - Y[0], Z[2] - Z[0]};
  const float c[3] = {X[3] - X[0], Y[3] - Y[0], Z[3] - Z[0]};
  const float n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  // The sign depends on the node order: unit edges along x, y and z give a triple product of 1 and
  // V = -1/6, while swapping nodes 2 and 3 gives +1/6.
  const float V = -(1.0f / 6.0f) * (n[0] * c[0] + n[1] * c[1] + n[2] * c[2]);
  // Clearing comes before the volume check, so an error return leaves a zero matrix and the
  // branches below write only the non-zero entries.
  for (int k = 0; k < 144; ++k) EM[k] = 0.0f;
  // Numerically zero or negative, both as it stands and for the element's
  // size (6 V is the determinant of the edges from node 1, up to its sign).
  if (V < elcheck::kDeterminantThreshold &&
      elcheck::relativelyZero(6.0 * V, elcheck::rowLength(a[0], a[1], a[2]), elcheck::rowLength(b[0], b[1], b[2]),
                              elcheck::rowLength(c[0], c[1], c[2]))) {
    IERR = -1;
    if (IPSW >= 0) {
      elio::blank(IWR);
      elio::text(IWR, " *** ERROR RETURN FROM TETR35");
      rio::writef(IWR, "('     ERROR FLAG = ',I3)", IERR);
      tetr35Input(IWR, X, Y, Z, RHO, IOLUMP, ID, IPSW);
      elio::blank(IWR);
      elio::text(IWR, " LEAVING SUBROUTINE TETR35");
    }
    return;
  }
  IERR = 0;
  if (IOLUMP <= 0) {
    // The factors are 1/10 and 1/20. Indices that differ by a multiple of 3 share a direction, so
    // a row holds one diagonal and three couplings and sums to V RHO / 4, the lumped value of the
    // other branch.
    const float diag = (0.099999994f * V) * RHO, off = (0.049999997f * V) * RHO;
    for (int i = 0; i < 12; ++i)
      for (int j = 0; j < 12; ++j)
        if (i == j)
          EM[i + 12 * j] = diag;
        else if ((i - j) % 3 == 0)
          EM[i + 12 * j] = off;
  } else {
    for (int i = 0; i < 12; ++i) EM[i + 12 * i] = (0.25f * RHO) * V;
  }
  if (IPSW >= 2) {
    elio::blank(IWR);
    elio::text(IWR, " LEAVING SUBROUTINE TETR35");
  }
  if (IPSW >= 3) elio::massOutputBlock(IWR, EM, 12, IERR);
}

// Corners sit at indices 0, 2, 4 and 9, edge midpoints at the rest. The four coordinates must sum
// to 1: at 0.25 each, a corner gives -0.125 and a midpoint 0.25, which add up to 1.
void ITSH30(float* N, float L1, float L2, float L3, float L4) {
  N[0] = (2 * L1 - 1) * L1, N[1] = 4 * L1 * L2, N[2] = (2 * L2 - 1) * L2, N[3] = 4 * L2 * L3;
  N[4] = (2 * L3 - 1) * L3, N[5] = 4 * L1 * L3, N[6] = 4 * L1 * L4, N[7] = 4 * L2 * L4;
  N[8] = 4 * L3 * L4, N[9] = (2 * L4 - 1) * L4;
}

// L4 is treated as 1 - L1 - L2 - L3, so a derivative by L1 also takes the change of L4: 4 L1 L4
// becomes 4 (L4 - L1). The node order must match ITSH30.
void ITDR30(float* DN1, float* DN2, float* DN3, float L1, float L2, float L3, float L4) {
  const float d1[10] = {4 * L1 - 1, 4 * L2, 0, 0, 0, 4 * L3, 4 * (L4 - L1), -4 * L2, -4 * L3, 1 - 4 * L4};
  const float d2[10] = {0, 4 * L1, 4 * L2 - 1, 4 * L3, 0, 0, -4 * L1, 4 * (L4 - L2), -4 * L3, 1 - 4 * L4};
  const float d3[10] = {0, 0, 0, 4 * L2, 4 * L3 - 1, 4 * L1, -4 * L1, -4 * L2, 4 * (L4 - L3), 1 - 4 * L4};
  for (int k = 0; k < 10; ++k) DN1[k] = d1[k], DN2[k] = d2[k], DN3[k] = d3[k];
}

void ITET35(float* EM, float* EML, const float* X, const float* Y, const float* Z, float RO,
            int INT, int LUMP, int IEL, int IW, int IPSW, int& IERR) {
  solid::Texts texts{"ITET35", "           XG          YG         ZG ",
                     {"NUMBER OF INTEGRATION POINTS IN THE TETRAHEDRON (INT)=" +
                      std::to_string(INT) + ", LEGAL VALUES 1, 4, 5 AND 11"},
                     "ELEMENT NUMBER (IEL)="};
  if (IPSW >= 2) solid::entryBlock(IW, texts, IEL, 10, X, Y, Z, RO, LUMP, IPSW);
  IERR = 0;
  solid::Accumulator acc(10, EM, EML);
  if (INT > 11) {
    // The rule tables hold at most eleven points.
    IERR = -2;
    solid::failureReport(IW, texts, IEL, 10, EM, EML, LUMP, IPSW,
                         "     ILLEGAL NUMBER OF INTEGRATION POINTS (INT) =" + std::to_string(INT));
    return;
  }
  // The weights of each rule sum to 1/6, the volume of the reference tetrahedron; for five points,
  // -0.13333334 + 4 * 0.075.
  float L[11][4] = {}, W[11] = {};
  const float q = 0.25f, a = 0.5854102f, b = 0.1381966f, h = 0.5f, s = 0.16666667f;
  switch (INT) {
    case 1:
      L[0][0] = L[0][1] = L[0][2] = L[0][3] = q, W[0] = 0.16666667f;
      break;
    case 4:
      for (int p = 0; p < 4; ++p) {
        for (int c = 0; c < 4; ++c) L[p][c] = c == p ? a : b;
        W[p] = 0.041666668f;
      }
      break;
    case 5:
      L[0][0] = L[0][1] = L[0][2] = L[0][3] = q, W[0] = -0.13333334f;
      for (int p = 1; p < 5; ++p) {
        for (int c = 0; c < 4; ++c) L[p][c] = c == p - 1 ? h : s;
        W[p] = 0.075f;
      }
      break;
    case 11: {
      // L starts at zero, so only the non-zero coordinates of corners and edge midpoints are set.
      for (int p = 0; p < 4; ++p) L[p][p] = 1.0f, W[p] = 0.0027777778f;
      const int pairs[6][2] = {{0, 3}, {1, 3}, {2, 3}, {1, 2}, {0, 2}, {0, 1}};
      for (int e = 0; e < 6; ++e) {
        L[4 + e][pairs[e][0]] = L[4 + e][pairs[e][1]] = h;
        W[4 + e] = 0.011111111f;
      }
      L[10][0] = L[10][1] = L[10][2] = L[10][3] = q, W[10] = 0.08888889f;
      break;
    }
    default:
      break;
  }
  for (int p = 0; p < INT; ++p) {
    float d1[10], d2[10], d3[10], N[10], XJ[9], XJI[9], DETJ = 0.0f;
    ITDR30(d1, d2, d3, L[p][0], L[p][1], L[p][2], L[p][3]);
    JACI31(XJ, XJI, DETJ, d1, d2, d3, X, Y, Z, IEL, 10, IW, IPSW, IERR);
    // One failing point ends the element, and acc.finish is then not reached.
    if (IERR < 0) return solid::failureReport(IW, texts, IEL, 10, EM, EML, LUMP, IPSW);
    const float f = (DETJ * RO) * W[p];
    ITSH30(N, L[p][0], L[p][1], L[p][2], L[p][3]);
    acc.add(N, f, LUMP);
  }
  acc.finish(LUMP);
  if (IPSW >= 2) solid::resultBlock(IW, texts, IEL, 10, EM, EML, LUMP);
}
